// The web page in a real browser: headless Chromium (WebGL 2 through SwiftShader) driven by
// puppeteer-core over the DevTools protocol, with real touch events.
//
//   node page_test.cjs            (scripts/web.sh test runs it with these settings)
//   SUNDAE_WEB_PAGE      the built page's folder (build-web/)
//   SUNDAE_CHROMIUM      the browser to start
//   SUNDAE_NODE_MODULES  the folder puppeteer-core was installed into
//   SUNDAE_NATIVE_LINES  optional: a file with the native `sundae autoplay --levels 3 --seed 5`
//                        lines, which the page's lines must equal
//   SUNDAE_SCREENS_DIR   optional: a folder to write the page's screens to (web-start.png,
//                        web-run.png), as the window's tests do
//
// The page is served by web/tools/serve.py, as `scripts/web.sh serve` serves it (compressed
// files, their types and encodings). Each check prints "ok" or "FAIL" with the reason; the last
// line counts them. Figures (first frame, also under a slow phone's CPU and network, frame
// time) are printed for the record and never judged: speed is for benchmarks. What the first
// load costs in bytes is judged: that does not depend on the machine.
//
// Every tab's console is watched: an error, or any warning of the browser's WebGL, fails the
// check it happens in. The one browser warning allowed is the deprecation of the
// ScriptProcessorNode, through which SDL 2.26's Emscripten audio plays (Emscripten 3.1.6 has
// no audio worklets for it to use instead).
'use strict';
const childProcess = require('child_process');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const pageDir = process.env.SUNDAE_WEB_PAGE;
const chromium = process.env.SUNDAE_CHROMIUM;
const modules = process.env.SUNDAE_NODE_MODULES;
const nativeLinesFile = process.env.SUNDAE_NATIVE_LINES || '';
const screensDir = process.env.SUNDAE_SCREENS_DIR || '';
if (!pageDir || !chromium || !modules) {
  console.error('error: set SUNDAE_WEB_PAGE, SUNDAE_CHROMIUM and SUNDAE_NODE_MODULES (scripts/web.sh test does)');
  process.exit(2);
}
const puppeteer = require(path.resolve(modules, 'puppeteer-core'));

// Fields every autoplay line has; with the native lines at hand, the page's have exactly theirs.
const kLineKeys = ['level', 'won', 'earned', 'coins', 'frames'];
const kPhone = { width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const kTallPhone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
// A slow phone on a slow network: 4x the CPU time, 1.6 Mbit/s down, 150 ms round trips.
const kSlowCpu = 4;
const kSlowNetwork = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 };
// What the first load may download before its first frame, compressed (the page measured
// 0.68 MB when this was set, 1.07 MB before its WebAssembly was cut down; uncompressed, with the
// full fonts and the sounds, it was 5.88 MB). At 1.6 Mbit/s, 0.9 MB take 4.5 s to come, of the
// 6 s a slow phone's first frame may take.
const kFirstLoadBudget = 0.9e6;
const kAllowedWarning = /ScriptProcessorNode is deprecated/;
// Bounds only against a page that never gets there: every wait below is for a state of the
// page, never for a time, so a slow or busy machine takes longer and still passes.
const kLoadTimeout = 120000;
const kStateTimeout = 60000;
const kAutoplayTimeout = 15 * 60000;

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// ---- the page's own server, on the loopback only ---------------------------------------------
function serve(dir) {
  const script = path.join(__dirname, '..', '..', 'web', 'tools', 'serve.py');
  const server = childProcess.spawn('python3', [script, dir, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    let out = '';
    server.stdout.on('data', (d) => {
      out += d;
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(out);
      if (m) resolve({ server, base: `http://127.0.0.1:${m[1]}/` });
    });
    server.on('exit', (code) => reject(new Error('the page server ended with ' + code + ': ' + out)));
  });
}

// ---- reading a screenshot (8-bit PNG, as the browser writes it) -------------------------
function decodePng(buf) {
  let pos = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos), type = buf.toString('ascii', pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      if (data[8] !== 8 || data[12] !== 0) throw new Error('only 8-bit, non-interlaced pictures are read');
      channels = { 0: 1, 2: 3, 4: 2, 6: 4 }[data[9]];
    } else if (type === 'IDAT') idat.push(data);
    pos += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat)), stride = width * channels;
  const px = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? px[y * stride + x - channels] : 0, b = y > 0 ? px[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? px[(y - 1) * stride + x - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const pred = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      px[y * stride + x] = (line[x] + pred) & 255;
    }
  }
  return { width, height, channels, px };
}

// Distinct colours on a 32x32 grid over the picture (a blank canvas has one).
function colourCount(png) {
  const seen = new Set();
  for (let gy = 0; gy < 32; gy++)
    for (let gx = 0; gx < 32; gx++) {
      const x = Math.floor((gx + 0.5) * png.width / 32), y = Math.floor((gy + 0.5) * png.height / 32);
      const i = (y * png.width + x) * png.channels;
      seen.add(png.px.subarray(i, i + Math.min(3, png.channels)).join(','));
    }
  return seen.size;
}

// ---- the page ----------------------------------------------------------------------------
// A tab with its console and faults gathered.
async function openTab(context, viewport = kPhone) {
  const page = await context.newPage();
  await page.setViewport(viewport);
  const tab = { page, errors: [], lines: [], log: [] };
  page.on('console', (m) => {
    const text = m.text();
    tab.log.push(text);
    const warning = m.type() === 'warn' || m.type() === 'warning';
    if (m.type() === 'error' || (warning && /GL_|WebGL|glUniform|GL ERROR/i.test(text))) tab.errors.push(text);
    else if (warning && !kAllowedWarning.test(text) && !/^warning:/.test(text)) tab.errors.push('warning: ' + text);
    if (/^\{"level":/.test(text)) tab.lines.push(text);
  });
  page.on('pageerror', (e) => tab.errors.push(String(e)));
  tab.cdp = await page.createCDPSession();
  return tab;
}

async function load(tab, url) {
  tab.errors.length = 0;
  tab.lines.length = 0;
  await tab.page.goto(url);
  await tab.page.waitForFunction(() => (window.Module && Module.sundaeFirstFrame) || document.title.startsWith('sundae:error'),
    { timeout: kLoadTimeout });
  const title = await tab.page.title();
  if (title.startsWith('sundae:error')) throw new Error(title);
}

// The page as it shows now, written to the screens folder when one is set.
async function screen(tab, name) {
  const png = await tab.page.screenshot({ type: 'png' });
  if (screensDir) fs.writeFileSync(path.join(screensDir, name), png);
  return png;
}

const probe = (tab) => tab.page.evaluate(() => Module.sundaeProbe());

// Resolves after `count` of the page's animation frames: the game steps once in each, so
// events sent before have reached the game by then (a press and moves sent within one frame
// take two frames to apply).
const frames = (tab, count) => tab.page.evaluate((n) => new Promise((resolve) => {
  const f = () => (--n > 0 ? requestAnimationFrame(f) : resolve());
  requestAnimationFrame(f);
}), count);

// Waits for the start screen with the progress read: the level is known and Start can be pressed.
const startScreen = (tab) => tab.page.waitForFunction(() => {
  const p = Module.sundaeProbe();
  return p.level !== null && p.buttons.StartBtn;
}, { timeout: kStateTimeout });

// A point of the game's screen (pixels from the viewport's bottom-left) in page points.
const pagePoint = (tab, at) => tab.page.evaluate(([gx, gy]) => {
  const c = Module.canvas, r = c.getBoundingClientRect(), v = Module.sundaeProbe().viewport;
  return { x: r.left + (v[0] + gx) * r.width / c.width, y: r.top + (c.height - (v[1] + gy)) * r.height / c.height };
}, at);

const touch = (tab, type, points) => tab.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });

// Taps a button of the game with a real touch once it can be pressed.
async function tap(tab, button) {
  await tab.page.waitForFunction((b) => Module.sundaeProbe().buttons[b], { timeout: kStateTimeout }, button);
  const at = await pagePoint(tab, (await probe(tab)).buttons[button]);
  await touch(tab, 'touchStart', [{ x: at.x, y: at.y, id: 1 }]);
  await sleep(100);
  await touch(tab, 'touchEnd', []);
}

// A finger put down at (x, y) page points and moved by dx in steps.
async function drag(tab, x, y, dx) {
  await touch(tab, 'touchStart', [{ x, y, id: 2 }]);
  for (let i = 1; i <= 12; i++) {
    await touch(tab, 'touchMove', [{ x: x + dx * i / 12, y, id: 2 }]);
    await sleep(40);
  }
  // Moves that come with the lift in one frame do not steer: the game has taken them all first.
  await frames(tab, 3);
  await touch(tab, 'touchEnd', []);
}

// The page hidden or shown as by another tab or app (headless, the page never is).
const setHidden = (tab, hidden) => tab.page.evaluate((h) => {
  Object.defineProperty(document, 'hidden', { value: h, configurable: true });
  Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
  document.dispatchEvent(new Event('visibilitychange'));
}, hidden);

// Intervals between the page's animation frames over `count` frames, in ms.
const frameTimes = (tab, count) => tab.page.evaluate((n) => new Promise((resolve) => {
  const t = [];
  const f = (ts) => { t.push(ts); if (t.length <= n) requestAnimationFrame(f); else resolve(t.slice(1).map((v, i) => v - t[i])); };
  requestAnimationFrame(f);
}), count);

// ---- the checks --------------------------------------------------------------------------
const results = [];
async function check(name, fn) {
  try {
    await fn();
    results.push(true);
    console.log('ok - ' + name);
  } catch (e) {
    results.push(false);
    console.log('FAIL - ' + name + ': ' + (e && e.message ? e.message : e));
  }
}
function expect(cond, what) {
  if (!cond) throw new Error(what);
}
const stats = (v) => {
  const s = [...v].sort((a, b) => a - b);
  return `median ${s[s.length >> 1].toFixed(1)} ms, 95th percentile ${s[Math.floor(s.length * 0.95)].toFixed(1)} ms`;
};

// What the page shows over the game: the reason of the card shown ('' for none) and the notice.
const cardShown = (tab) => tab.page.evaluate(() => document.getElementById('card').dataset.reason || '');
const noticeText = (tab) => tab.page.evaluate(() => {
  const n = document.getElementById('notice');
  return n.style.display === 'none' ? '' : n.textContent;
});
// Canvas pixels per CSS pixel.
const pixelRatio = (tab) => tab.page.evaluate(() => Module.canvas.width / Module.canvas.getBoundingClientRect().width);

// The game's buttons and labels on this screen measured in CSS pixels: every button inside the
// safe area and at least 44 CSS px each way, the smallest label at least 12 CSS px.
async function expectPhoneSized(tab, screen) {
  const p = await probe(tab), ratio = await pixelRatio(tab);
  const [sx, sy, sw, sh] = p.safe_area;
  const names = Object.keys(p.button_boxes);
  expect(names.length > 0, screen + ': no button to press');
  for (const name of names) {
    const [x0, y0, x1, y1] = p.button_boxes[name];
    expect(x0 >= sx - 1 && y0 >= sy - 1 && x1 <= sx + sw + 1 && y1 <= sy + sh + 1,
      `${screen}: ${name} (${p.button_boxes[name].map(Math.round)}) lies outside the safe area ${p.safe_area.map(Math.round)}`);
    const w = (x1 - x0) / ratio, h = (y1 - y0) / ratio;
    expect(w >= 44 - 0.5 && h >= 44 - 0.5, `${screen}: ${name} is ${w.toFixed(1)} x ${h.toFixed(1)} CSS px`);
  }
  const [drawn, text] = p.smallest_label;
  expect(drawn / ratio >= 12 - 0.25, `${screen}: "${text}" is drawn at ${(drawn / ratio).toFixed(1)} CSS px`);
  return p;
}

// Waits for a state of the page; a page that never gets there fails with what was awaited and
// what the page shows.
async function until(tab, what, fn, arg) {
  try {
    await tab.page.waitForFunction(fn, { timeout: kStateTimeout }, arg);
  } catch (e) {
    const p = await tab.page.evaluate(() => window.Module && Module.sundaeProbe ? Module.sundaeProbe() : null).catch(() => null);
    throw new Error(`waited in vain for ${what}; the page: ${JSON.stringify(p && { scene: p.scene, buttons: Object.keys(p.buttons), paused: p.paused })}, card "${await cardShown(tab).catch(() => '?')}"`);
  }
}

// Writes straight into the page's storage as another tab would: the generation counted up.
const bumpStoredGeneration = (tab) => tab.page.evaluate(() => new Promise((resolve, reject) => {
  const open = indexedDB.open('/data', 21);
  open.onsuccess = () => {
    const tx = open.result.transaction(['FILE_DATA'], 'readwrite'), store = tx.objectStore('FILE_DATA');
    const get = store.get('sundae:generation');
    get.onsuccess = () => store.put((get.result | 0) + 5, 'sundae:generation');
    tx.oncomplete = () => { open.result.close(); resolve(); };
    tx.onabort = () => reject(tx.error);
  };
  open.onerror = () => reject(open.error);
}));

async function main() {
  const { server, base } = await serve(pageDir);
  const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // the browser refuses root otherwise
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args, defaultViewport: null });
  const origin = base.replace(/\/$/, '');
  try {
    const visit = await browser.createBrowserContext();
    const tab = await openTab(visit);
    // Headless, nobody grants the screen wake lock: granted here as a player's browser does.
    await (await browser.target().createCDPSession()).send('Browser.setPermission',
      { permission: { name: 'screen-wake-lock' }, setting: 'granted', origin, browserContextId: visit.id });

    await check('the page loads without a console error and draws the start screen', async () => {
      await load(tab, base);
      const firstFrame = await tab.page.evaluate(() => Module.sundaeFirstFrame);
      console.log(`  first drawn frame ${firstFrame.toFixed(0)} ms after navigation`);
      await startScreen(tab);
      const p = await probe(tab);
      expect(p.scene === 'GeneratorChristmas' && !p.playing && p.level === 1, 'not the first level\'s start: ' + JSON.stringify(p));
      expect(p.buttons.StartBtn, 'no Start button to press: ' + JSON.stringify(p.buttons));
      // Shadows are kept off the sky with the stencil buffer.
      const gl = await tab.page.evaluate(() => GL.currentContext.GLctx.getContextAttributes());
      expect(gl.stencil && gl.depth, 'the canvas has no stencil or depth buffer: ' + JSON.stringify(gl));
      const colours = colourCount(decodePng(await screen(tab, 'web-start.png')));
      expect(colours >= 12, `the canvas shows only ${colours} colours`);
      await expectPhoneSized(tab, 'the start screen at 360x640');
      // The sounds follow the first frame, and the sound device opens with them: the music plays.
      await until(tab, 'the sounds', () => Module.sundaeSoundsArrived);
      const sound = (await probe(tab)).sound;
      expect(sound.open && sound.playing >= 1 && sound.held === 0, 'no music once the sounds came: ' + JSON.stringify(sound));
      expect(!tab.log.some((l) => /without some of its sounds|does not play/.test(l)), 'a sound is missing: ' + tab.log.filter((l) => /sound/i.test(l)).join(' | '));
      expect(tab.errors.length === 0, 'console errors: ' + tab.errors.join(' | '));
    });

    await check('the canvas fills the screen at the pixel ratio; a phone held sideways is asked to turn', async () => {
      const size = () => tab.page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
      let [w, h] = await size();
      expect(w === 720 && h === 1280, `a 360x640 screen at ratio 2 has a ${w}x${h} canvas`);
      // The canvas takes the new size at once, the game's viewport at its next frame.
      const turned = (cw, vw) => tab.page.waitForFunction(
        ([c, v]) => Module.canvas.width === c && Module.sundaeProbe().viewport[2] === v, { timeout: kStateTimeout }, [cw, vw]);
      await tab.page.setViewport({ ...kPhone, width: 640, height: 360 });
      await turned(1280, 540).catch(() => {});
      [w, h] = await size();
      const v = (await probe(tab)).viewport;
      expect(w === 1280 && h === 720, `turned to 640x360 the canvas is ${w}x${h}`);
      expect(v[2] === 540 && v[3] === 720 && v[0] === 370, 'turned, the game keeps portrait in the middle: ' + v);
      expect(await cardShown(tab) === 'turn', 'sideways, the phone is not asked to turn: ' + await cardShown(tab));
      expect((await probe(tab)).paused, 'the game plays on under the card');
      const held = (await probe(tab)).sound;
      expect(held.playing >= 1 && held.held === held.playing, 'the music plays on under the card: ' + JSON.stringify(held));
      await screen(tab, 'web-landscape.png');
      await tab.page.setViewport(kPhone);
      await turned(720, 720);
      await tab.page.waitForFunction(() => !Module.sundaeProbe().paused, { timeout: kStateTimeout });
      expect(await cardShown(tab) === '', 'upright again, the card stays: ' + await cardShown(tab));
      expect((await probe(tab)).sound.held === 0, 'upright again, the music stays held');
    });

    await check('a touch drag moves the runner sideways, the screen stays on during the run, and the page neither scrolls nor zooms', async () => {
      await tap(tab, 'StartBtn');
      await tap(tab, 'OrderStartBtn');
      // The drag starts once the order camera has handed over to the run's: a finger steers by
      // the camera's own moves too, and the glide's would count, more so the slower the frames.
      await tab.page.waitForFunction(() => {
        const p = Module.sundaeProbe();
        return p.playing && p.camera === 'FollowCamera';
      }, { timeout: kStateTimeout });
      // The screen stays on while the run is on.
      await until(tab, 'a screen wake lock', () => Module.sundaeWakeLock && !Module.sundaeWakeLock.released).catch(async () => {
        throw new Error('no screen wake lock is held during the run: ' + await tab.page.evaluate(() => Module.sundaeWakeLockState));
      });
      const x0 = (await probe(tab)).runner_x;
      await drag(tab, 150, 420, 60);
      await screen(tab, 'web-run.png');
      const x1 = (await probe(tab)).runner_x;
      await drag(tab, 210, 420, -90);
      const x2 = (await probe(tab)).runner_x;
      expect(x1 > x0 + 0.3, `dragged right, the runner went from ${x0} to ${x1}: ` + JSON.stringify(await probe(tab)));
      expect(x2 < x1 - 0.3, `dragged left, the runner went from ${x1} to ${x2}`);
      const times = await frameTimes(tab, 120);
      console.log(`  frame time while playing (360x640 at ratio 2): ${stats(times)}`);
      const view = await tab.page.evaluate(() => [window.scrollX, window.scrollY, window.visualViewport.scale]);
      expect(view[0] === 0 && view[1] === 0 && view[2] === 1, 'the page moved: ' + view);
      expect(tab.errors.length === 0, 'console errors: ' + tab.errors.join(' | '));
    });

    await check('a hidden page pauses the game, which saves, and stores the save', async () => {
      const stored = await tab.page.evaluate(() => Module.sundaeStorage.stored);
      await setHidden(tab, true);
      expect((await probe(tab)).paused, 'the game plays on behind a hidden page');
      await tab.page.waitForFunction((n) => Module.sundaeStorage.stored > n, { timeout: kStateTimeout }, stored);
      await setHidden(tab, false);
      await tab.page.waitForFunction(() => !Module.sundaeProbe().paused, { timeout: kStateTimeout }).catch(() => {});
      expect(!(await probe(tab)).paused, 'the game stays paused on a shown page');
    });

    await check('a save the browser aborts (a full quota) ends, says so on the page, and the next one stores', async () => {
      await tab.page.evaluate(() => {
        const put = IDBObjectStore.prototype.put;
        window.sundaeRealPut = put;
        IDBObjectStore.prototype.put = function () {
          const r = put.apply(this, arguments);
          this.transaction.abort();  // as a full quota ends it
          return r;
        };
      });
      const before = await tab.page.evaluate(() => ({ ...Module.sundaeStorage, waiting: 0 }));
      await setHidden(tab, true);
      await tab.page.waitForFunction((n) => Module.sundaeStorage.failed > n && !Module.sundaeStorage.busy, { timeout: kStateTimeout }, before.failed);
      const said = await noticeText(tab);
      expect(/cannot be saved/.test(said), 'the page says nothing of the failed save: ' + said);
      await tab.page.evaluate(() => { IDBObjectStore.prototype.put = window.sundaeRealPut; });
      await setHidden(tab, false);
      await setHidden(tab, true);
      await tab.page.waitForFunction((n) => Module.sundaeStorage.stored > n, { timeout: kStateTimeout }, before.stored);
      await setHidden(tab, false);
      expect(await noticeText(tab) === '', 'the notice stays after a save that stored: ' + await noticeText(tab));
    });

    await check('a page that another tab has saved past stores nothing over it and says so', async () => {
      await bumpStoredGeneration(tab);
      await setHidden(tab, true);
      await tab.page.waitForFunction(() => Module.sundaeStorage.stale, { timeout: kStateTimeout });
      await setHidden(tab, false);
      expect(/another tab/.test(await noticeText(tab)), 'the page does not say: ' + await noticeText(tab));
    });

    await visit.close();  // its game would slow the next ones down

    const phone = await browser.createBrowserContext();
    await check('a tall phone with a notch: every button in the safe area, large enough, and each press does what it says', async () => {
      const tall = await openTab(phone, kTallPhone);
      try {
        await tall.cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 47, bottom: 34, left: 0, right: 0 } });
        await load(tall, base);
        await until(tall, 'the insets in the game', () => Module.sundaeProbe().safe_area[1] > 0);
        await until(tall, 'the order on offer', () => Module.sundaeProbe().buttons.OrderStartBtn);
        await frames(tall, 40);  // the bubble's shake has settled, for the picture
        await screen(tall, 'web-tall.png');
        const p = await expectPhoneSized(tall, 'the start screen at 390x844 with insets');
        const ratio = await pixelRatio(tall);
        expect(Math.abs(p.safe_area[1] - 34 * ratio) < 2 && Math.abs(p.viewport[3] - p.safe_area[3] - 81 * ratio) < 2,
          'the insets do not reach the game: ' + p.safe_area);
        await tap(tall, 'SettingBtn');
        await until(tall, 'the settings', () => Module.sundaeProbe().buttons.SettingCloseBtn);
        await expectPhoneSized(tall, 'the settings at 390x844');
        await tap(tall, 'SettingCloseBtn');
        await until(tall, 'the settings closed', () => !Module.sundaeProbe().buttons.SettingCloseBtn);
        await tap(tall, 'ShopBtn');
        await until(tall, 'the shop', () => Module.sundaeProbe().scene === 'ShopNew' && Module.sundaeProbe().buttons.BackBtn);
        await frames(tall, 3);
        await expectPhoneSized(tall, 'the shop at 390x844');
        // The browser's back button in the shop goes back to the level, not away from the game.
        await tall.page.goBack();
        await until(tall, 'the level after the browser\'s back button', () => Module.sundaeProbe().scene === 'GeneratorChristmas');
        expect(tall.page.url().startsWith(base), 'the back button left the game: ' + tall.page.url());
        await tap(tall, 'ShopBtn');
        await until(tall, 'the shop', () => Module.sundaeProbe().scene === 'ShopNew' && Module.sundaeProbe().buttons.BackBtn);
        await frames(tall, 3);  // its first frame has given the buttons their handlers
        await tap(tall, 'BackBtn');
        await until(tall, 'the level after the shop\'s Back', () => Module.sundaeProbe().scene === 'GeneratorChristmas');
        expect(tall.errors.length === 0, 'console errors: ' + tall.errors.join(' | '));
      } finally {
        await tall.page.close();  // it holds the one playing tab
      }
    });

    await check('a wide window: a drag on the bars beside the game steers too', async () => {
      const wide = await openTab(phone, { width: 1000, height: 600, deviceScaleFactor: 1, isMobile: false, hasTouch: true });
      await load(wide, base);
      await tap(wide, 'OrderStartBtn');
      await until(wide, 'the run with the follow camera', () => {
        const p = Module.sundaeProbe();
        return p.playing && p.camera === 'FollowCamera';
      });
      const v = (await probe(wide)).viewport;
      expect(v[0] > 100, 'no bars beside the game: ' + v);
      const x0 = (await probe(wide)).runner_x;
      await drag(wide, 60, 300, 60);  // on the left bar
      const x1 = (await probe(wide)).runner_x;
      expect(x1 > x0 + 0.3, `dragged right on the bar, the runner went from ${x0} to ${x1}`);
      await wide.page.close();
    });
    await phone.close();

    const tabs = await browser.createBrowserContext();
    await check('a second tab says the game is open elsewhere, and Play here takes over after the first has saved', async () => {
      const first = await openTab(tabs);
      await load(first, base + '?autoplay=1&levels=1&seed=5');
      await first.page.waitForFunction(() => /^sundae:(done|error)/.test(document.title), { timeout: kAutoplayTimeout });
      const second = await openTab(tabs);
      await second.page.goto(base);
      await second.page.waitForFunction(() => document.getElementById('card').dataset.reason === 'elsewhere', { timeout: kStateTimeout });
      expect(/open in another tab/.test(await second.page.evaluate(() => document.getElementById('card-text').textContent)),
        'the second tab does not say the game is open elsewhere');
      await second.page.click('#card-button');
      await second.page.waitForFunction(() => window.Module && Module.sundaeFirstFrame, { timeout: kLoadTimeout });
      expect(await cardShown(first) === 'elsewhere', 'the first tab does not say it handed over');
      const p = await probe(second);
      expect(p.level === 2, 'the second tab did not load what the first saved: level ' + p.level);
      const storedBefore = await first.page.evaluate(() => Module.sundaeStorage.stored);
      await setHidden(first, true);  // would save, if it still played
      await sleep(500);  // (nothing to wait for: it must not happen)
      expect(await first.page.evaluate(() => Module.sundaeStorage.stored) === storedBefore, 'the old tab stored again');
      await first.page.close();
      await second.page.close();
    });
    await tabs.close();

    const loss = await browser.createBrowserContext();
    await check('a lost WebGL context pauses the game with a message; when it comes back the page reloads and goes on', async () => {
      const t = await openTab(loss);
      await load(t, base);
      await t.page.evaluate(() => { window.sundaeLoseGl = Module.canvas.getContext('webgl2').getExtension('WEBGL_lose_context'); });
      await t.page.evaluate(() => window.sundaeLoseGl.loseContext());
      await t.page.waitForFunction(() => document.getElementById('card').dataset.reason === 'lost', { timeout: kStateTimeout });
      expect((await probe(t)).paused, 'the game plays on without a picture');
      const reloaded = t.page.waitForNavigation({ timeout: kLoadTimeout });
      await t.page.evaluate(() => window.sundaeLoseGl.restoreContext());
      await reloaded;
      await t.page.waitForFunction(() => window.Module && Module.sundaeFirstFrame, { timeout: kLoadTimeout });
      expect((await probe(t)).scene === 'GeneratorChristmas', 'the game did not come back');
      // (What was drawn in the moment before the page heard of the loss fails, as it must.)
      t.errors = t.errors.filter((e) => !/CONTEXT_LOST|context lost|icons cannot be drawn/i.test(e));
      expect(t.errors.length === 0, 'console errors: ' + t.errors.join(' | '));
    });
    await loss.close();

    const bare = await browser.createBrowserContext();
    await check('without IndexedDB the game plays in memory and says so', async () => {
      const t = await openTab(bare);
      await t.page.evaluateOnNewDocument(() => { delete window.indexedDB; Object.defineProperty(window, 'indexedDB', { value: undefined }); });
      await load(t, base);
      expect(/not kept/.test(await noticeText(t)), 'the page does not say progress is not kept: ' + await noticeText(t));
      await tap(t, 'OrderStartBtn');
      await t.page.waitForFunction(() => Module.sundaeProbe().playing, { timeout: kStateTimeout });
    });
    await bare.close();

    // The browser's own profile, not a private one: only there is a page installable.
    const slow = browser.defaultBrowserContext();
    await check('the first load on a slow phone: compressed files, one bar over everything, within its byte budget', async () => {
      const t = await openTab(slow);
      const sizes = {}, later = new Set();
      t.cdp.on('Network.requestWillBeSent', (e) => { if (/\/sounds\//.test(e.request.url)) later.add(e.requestId); });
      t.cdp.on('Network.loadingFinished', (e) => { if (!later.has(e.requestId)) sizes[e.requestId] = e.encodedDataLength; });
      const encodings = {};
      t.cdp.on('Network.responseReceived', (e) => { encodings[e.response.url.replace(base, '') || 'index.html'] = (e.response.headers['content-encoding'] || e.response.headers['Content-Encoding'] || ''); });
      await t.cdp.send('Network.enable');
      await t.cdp.send('Network.emulateNetworkConditions', kSlowNetwork);
      await t.cdp.send('Emulation.setCPUThrottlingRate', { rate: kSlowCpu });
      const bars = [];
      await t.page.evaluateOnNewDocument(() => {
        window.sundaeBars = [];
        const watch = setInterval(() => {
          const b = document.querySelector('#bar > div');
          if (b) window.sundaeBars.push(parseFloat(b.style.width) || 0);
          if (window.Module && Module.sundaeFirstFrame) clearInterval(watch);
        }, 100);
      });
      await load(t, base);
      const firstFrame = await t.page.evaluate(() => Module.sundaeFirstFrame);
      bars.push(...await t.page.evaluate(() => window.sundaeBars));
      await t.cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
      await t.cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
      const total = Object.values(sizes).reduce((a, b) => a + b, 0);
      console.log(`  first frame ${(firstFrame / 1000).toFixed(1)} s at ${kSlowCpu}x CPU and 1.6 Mbit/s, 150 ms (goal: under 6 s); ${(total / 1e6).toFixed(2)} MB downloaded before it (the sounds follow)`);
      for (const f of ['sundae.wasm', 'sundae.data', 'sundae.js']) expect(encodings[f] === 'br', f + ' came ' + (encodings[f] || 'uncompressed'));
      expect(total <= kFirstLoadBudget, `the first load downloads ${total} bytes, more than ${kFirstLoadBudget}`);
      const rising = bars.every((b, i) => i === 0 || b >= bars[i - 1]);
      expect(bars.length > 2 && rising && Math.max(...bars) >= 99, 'the bar did not rise to the end: ' + bars.join(','));
      // Installable: a manifest with a name, icons, its display and orientation, and the worker.
      const manifest = await t.cdp.send('Page.getAppManifest');
      const m = JSON.parse(manifest.data || '{}');
      expect(m.name === 'Sundae Run' && /fullscreen|standalone/.test(m.display) && m.orientation === 'portrait' &&
        m.icons.some((i) => i.sizes === '512x512') && m.icons.some((i) => i.sizes === '192x192'), 'the manifest: ' + manifest.data);
      const installable = await t.cdp.send('Page.getInstallabilityErrors');
      await t.page.evaluate(() => navigator.serviceWorker.ready);
      expect(installable.installabilityErrors.length === 0, 'not installable: ' + JSON.stringify(installable.installabilityErrors));
      // Offline: the worker serves the whole game.
      await t.page.waitForFunction(() => navigator.serviceWorker.controller, { timeout: kStateTimeout }).catch(() => t.page.reload());
      await t.page.waitForFunction(() => navigator.serviceWorker.controller, { timeout: kStateTimeout });
      await t.page.setOfflineMode(true);
      await load(t, base + '?seed=5');
      expect((await probe(t)).scene === 'GeneratorChristmas', 'offline, the game did not load');
      await t.page.setOfflineMode(false);
    });

    const update = await browser.createBrowserContext();
    await check('a new build is taken up cleanly: its worker caches the new version and drops the old', async () => {
      // A copy of the page, served on its own, then built anew (here: a new version of the worker).
      const copy = fs.mkdtempSync(path.join(require('os').tmpdir(), 'sundae-page-'));
      let second = null;
      try {
        fs.cpSync(pageDir, copy, { recursive: true });
        second = await serve(copy);
        const t = await openTab(update);
        await load(t, second.base);
        await until(t, 'the worker in charge', () => navigator.serviceWorker.controller);
        const caches = () => t.page.evaluate(() => caches.keys());
        const before = await caches();
        expect(before.length === 1, 'the worker keeps ' + before.join(', '));
        const worker = fs.readFileSync(path.join(copy, 'sw.js'), 'utf8');
        fs.writeFileSync(path.join(copy, 'sw.js'), worker.replace(/const kVersion = '([^']*)'/, "const kVersion = '$1-next'"));
        for (const z of ['sw.js.br', 'sw.js.gz']) fs.rmSync(path.join(copy, z), { force: true });
        await t.page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
        await until(t, 'the new version cached and the old dropped',
          (old) => caches.keys().then((k) => k.length === 1 && k[0] !== old), before[0]).catch(async (e) => {
          throw new Error(e.message + '; caches: ' + (await caches()).join(', '));
        });
        await load(t, second.base);
        expect((await probe(t)).scene === 'GeneratorChristmas', 'the game did not load after the update');
        expect(t.errors.length === 0, 'console errors: ' + t.errors.join(' | '));
      } finally {
        if (second) second.server.kill();
        fs.rmSync(copy, { recursive: true, force: true });
      }
    });
    await update.close();

    const autoplay = await browser.createBrowserContext();  // a first visit: nothing stored
    const bot = await openTab(autoplay, { width: 360, height: 640 });
    let lastCoins = null;
    await check('?autoplay=1&levels=3&seed=5 plays three levels, prints their lines and ends sundae:done', async () => {
      const start = Date.now();
      await load(bot, base + '?autoplay=1&levels=3&seed=5');
      await bot.page.waitForFunction(() => /^sundae:(done|error)/.test(document.title), { timeout: kAutoplayTimeout });
      const title = await bot.page.title();
      console.log(`  three levels in ${((Date.now() - start) / 1000).toFixed(1)} s`);
      expect(title === 'sundae:done', 'the title is ' + title);
      expect(bot.lines.length === 3, `${bot.lines.length} level lines: ` + bot.lines.join('\n'));
      const levels = bot.lines.map((l) => JSON.parse(l));
      const native = nativeLinesFile ? fs.readFileSync(nativeLinesFile, 'utf8').trim().split('\n') : [];
      const keys = native.length ? Object.keys(JSON.parse(native[0])) : kLineKeys;
      levels.forEach((l, i) => {
        const has = Object.keys(l);
        expect(native.length ? JSON.stringify(has) === JSON.stringify(keys) : keys.every((k) => has.includes(k)),
          'the fields are ' + has + ', not ' + keys);
        expect(l.level === i + 1 && l.frames > 0, 'line ' + (i + 1) + ': ' + bot.lines[i]);
      });
      lastCoins = levels[2].coins;
      if (native.length) {
        expect(JSON.stringify(native) === JSON.stringify(bot.lines),
          'the native lines differ:\n' + native.join('\n') + '\nfrom the page\'s:\n' + bot.lines.join('\n'));
        console.log('  the lines equal the native autoplay\'s for the same seed');
      }
      expect(bot.errors.length === 0, 'console errors: ' + bot.errors.join(' | '));
    });

    await check('after a reload the progress of the first visit is there', async () => {
      expect(lastCoins !== null, 'the first visit did not finish');
      await load(bot, base);
      await startScreen(bot);
      const p = await probe(bot);
      expect(p.level === 4 && p.coins === lastCoins, `level ${p.level} with ${p.coins} coins after 3 levels and ${lastCoins} coins`);
      // The next visit's bot plays on after the page was hidden for a while.
      await load(bot, base + '?autoplay=1&levels=1&seed=5');
      await setHidden(bot, true);
      await frames(bot, 30);  // the page goes on drawing: a while hidden
      expect((await probe(bot)).paused, 'the autoplay plays on behind a hidden page');
      await setHidden(bot, false);
      await bot.page.waitForFunction(() => /^sundae:(done|error)/.test(document.title), { timeout: kAutoplayTimeout });
      expect(bot.lines.length === 1 && JSON.parse(bot.lines[0]).level === 4, 'the next visit played ' + bot.lines.join());
    });

    await check('a wrong address is a clear error, not a game that plays as if unasked', async () => {
      await bot.page.goto(base + '?autoplay=1&levels=zero');
      await bot.page.waitForFunction(() => document.title.startsWith('sundae:error'), { timeout: kLoadTimeout });
      const title = await bot.page.title();
      expect(title.includes("'levels=zero'"), 'the title is ' + title);
      bot.errors.length = 0;
    });
  } finally {
    await browser.close();
    server.kill();
  }
  const passed = results.filter((r) => r).length;
  console.log(`browser: ${passed} passed, ${results.length - passed} failed`);
  process.exit(passed === results.length ? 0 : 1);
}

main().catch((e) => {
  console.error('error: the browser test could not run: ' + (e && e.stack ? e.stack : e));
  process.exit(1);
});
