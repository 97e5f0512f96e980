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
// Each check prints "ok" or "FAIL" with the reason; the last line counts them. Figures (first
// frame, frame time) are printed for the record and never judged: speed is for benchmarks.
'use strict';
const fs = require('fs');
const http = require('http');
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
// Bounds only against a page that never gets there: every wait below is for a state of the
// page, never for a time, so a slow or busy machine takes longer and still passes.
const kLoadTimeout = 120000;
const kStateTimeout = 60000;
const kAutoplayTimeout = 15 * 60000;

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// ---- a static server for the page, on the loopback only ---------------------------------
const kTypes = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream' };
function serve(dir) {
  const root = path.resolve(dir);
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.resolve(root, '.' + (name === '/' ? '/index.html' : name));
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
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
    if (m.type() === 'error') tab.errors.push(text);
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

async function main() {
  const server = await serve(pageDir);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // the browser refuses root otherwise
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args, defaultViewport: null });
  try {
    const visit = await browser.createBrowserContext();
    const tab = await openTab(visit);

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
      expect(tab.errors.length === 0, 'console errors: ' + tab.errors.join(' | '));
    });

    await check('the canvas fills the screen at the pixel ratio and follows rotation', async () => {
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
      await tab.page.setViewport(kPhone);
      await turned(720, 720);
    });

    await check('a touch drag moves the runner sideways, and the page neither scrolls nor zooms', async () => {
      await tap(tab, 'StartBtn');
      await tap(tab, 'OrderStartBtn');
      // The drag starts once the order camera has handed over to the run's: a finger steers by
      // the camera's own moves too, and the glide's would count, more so the slower the frames.
      await tab.page.waitForFunction(() => {
        const p = Module.sundaeProbe();
        return p.playing && p.camera === 'FollowCamera';
      }, { timeout: kStateTimeout });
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

    await visit.close();  // its game would slow the next ones down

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
    server.close();
  }
  const passed = results.filter((r) => r).length;
  console.log(`browser: ${passed} passed, ${results.length - passed} failed`);
  process.exit(passed === results.length ? 0 : 1);
}

main().catch((e) => {
  console.error('error: the browser test could not run: ' + (e && e.stack ? e.stack : e));
  process.exit(1);
});
