// The game's data folder (/data: progress, settings) lives in the browser's IndexedDB, so a
// reload or a later visit goes on where the player was. The folder is read from the storage
// before the game starts; the game writes to memory, and the page copies the folder to the
// storage after each frame that wrote to it (Module.sundaeStoreData).
//
// The storage keeps the layout of Emscripten's IDBFS (database "/data", store "FILE_DATA", one
// record per path), so what earlier pages stored still loads, plus one record of its own: the
// generation, counted up by every copy. A copy reads it in the same transaction that writes the
// files and gives up when the storage holds a later generation than the one this page read or
// wrote last: a page left open on an old state (another tab went on playing) never writes over
// newer progress. A copy ends when its transaction completes, aborts (a full quota) or fails,
// and at the latest after kCopyTimeoutMs; a copy that failed is tried again with the next one.
//
// Whatever goes wrong is shown on the page (Module.sundaeNotice) and told in the console: no
// storage at all (the game plays and keeps its progress until the page closes), a copy that
// failed, and progress made newer elsewhere.
(function () {
  var kDatabase = '/data';
  var kVersion = 21;  // IDBFS's
  var kStore = 'FILE_DATA';
  var kGenerationKey = 'sundae:generation';
  var kOpenTimeoutMs = 10000;
  var kCopyTimeoutMs = 10000;
  var kFolder = '/data';

  var storage = Module['sundaeStorage'] = {
    usable: true,       // false: no storage, the folder lives in memory only
    stale: false,       // true: newer progress was stored elsewhere; this page stores nothing more
    handedOver: false,  // true: another tab plays now; this page stores nothing more
    busy: false, again: false, waiting: [],
    stored: 0, failed: 0, generation: 0, problem: ''
  };

  function notice(key, text) {
    storage.problem = text;
    if (Module['sundaeNotice']) Module['sundaeNotice'](key, text);
  }
  function reason(e) {
    if (!e) return 'no reason given';
    return (e.name ? e.name + ': ' : '') + (e.message || String(e));
  }

  // Opens the database (null and the reason when the browser has none or refuses it).
  function openDatabase(done) {
    var settled = false;
    function finish(db, why) {
      if (settled) return;
      settled = true;
      clearTimeout(timer);
      done(db, why);
    }
    var timer = setTimeout(function () { finish(null, 'the storage did not open in time'); }, kOpenTimeoutMs);
    var request;
    try {
      if (typeof indexedDB === 'undefined' || !indexedDB) return finish(null, 'this browser has no IndexedDB');
      request = indexedDB.open(kDatabase, kVersion);
    } catch (e) {
      return finish(null, reason(e));
    }
    request.onupgradeneeded = function () {
      var db = request.result;
      var store = db.objectStoreNames.contains(kStore) ? request.transaction.objectStore(kStore) : db.createObjectStore(kStore);
      if (!store.indexNames.contains('timestamp')) store.createIndex('timestamp', 'timestamp', { unique: false });
    };
    request.onsuccess = function () { finish(request.result, null); };
    request.onerror = function (e) { e.preventDefault(); finish(null, reason(request.error)); };
    request.onblocked = function () { finish(null, 'an older page holds the storage open'); };
  }

  function mkdirs(path) {
    var parts = path.split('/').filter(Boolean), at = '';
    parts.forEach(function (p) {
      at += '/' + p;
      try { FS.mkdir(at); } catch (e) { /* there already */ }
    });
  }

  // Every file and folder below the data folder, as IDBFS stores them.
  function snapshot() {
    var out = [];
    (function walk(dir) {
      FS.readdir(dir).forEach(function (name) {
        if (name === '.' || name === '..') return;
        var path = dir + '/' + name, stat = FS.stat(path);
        if (FS.isDir(stat.mode)) {
          out.push({ path: path, entry: { timestamp: stat.mtime, mode: stat.mode } });
          walk(path);
        } else if (FS.isFile(stat.mode)) {
          out.push({ path: path, entry: { timestamp: stat.mtime, mode: stat.mode, contents: FS.readFile(path) } });
        }
      });
    })(kFolder);
    return out;
  }

  function playInMemory(why) {
    storage.usable = false;
    console.warn('warning: the browser keeps no storage for this page (' + why + '): progress lasts until the page closes');
    notice('storage', 'Progress is not kept: this browser gives the game no storage, so it lasts until the page closes.');
  }

  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    FS.mkdir(kFolder);
    addRunDependency('sundae-data');
    openDatabase(function (db, why) {
      if (!db) {
        playInMemory(why);
        removeRunDependency('sundae-data');
        return;
      }
      storage.db = db;
      var tx;
      try {
        tx = db.transaction([kStore], 'readonly');
      } catch (e) {
        playInMemory(reason(e));
        removeRunDependency('sundae-data');
        return;
      }
      var found = [];
      tx.objectStore(kStore).openCursor().onsuccess = function (e) {
        var cursor = e.target.result;
        if (!cursor) return;
        found.push({ key: cursor.key, value: cursor.value });
        cursor.continue();
      };
      tx.oncomplete = function () {
        // Folders first (their paths sort before what they hold), then the files.
        found.sort(function (a, b) { return String(a.key) < String(b.key) ? -1 : 1; });
        found.forEach(function (r) {
          if (r.key === kGenerationKey) {
            storage.generation = r.value | 0;
          } else if (typeof r.key === 'string' && r.key.indexOf(kFolder + '/') === 0 && r.value) {
            if (FS.isDir(r.value.mode)) {
              mkdirs(r.key);
            } else if (r.value.contents) {
              mkdirs(r.key.substring(0, r.key.lastIndexOf('/')));
              FS.writeFile(r.key, r.value.contents);
            }
          }
        });
        removeRunDependency('sundae-data');
      };
      // What cannot be read is not written over either: the game plays in memory.
      tx.onabort = function () {
        playInMemory('reading it failed: ' + reason(tx.error));
        removeRunDependency('sundae-data');
      };
    });
  });

  // Copies the folder to the storage; `then` runs once a copy that began after this call has
  // ended, stored or not. Calls while a copy runs are folded into one more copy after it.
  Module['sundaeStoreData'] = function (then) {
    if (then) storage.waiting.push(then);
    if (!storage.usable || storage.stale || storage.handedOver) {
      storage.waiting.splice(0).forEach(function (f) { f(); });
      return;
    }
    if (storage.busy) {
      storage.again = true;
      return;
    }
    storage.busy = true;
    var waiting = storage.waiting.splice(0);
    var settled = false, next = 0, tx = null;
    function finish(error) {
      if (settled) return;
      settled = true;
      clearTimeout(timer);
      storage.busy = false;
      if (storage.stale) {
        console.warn('warning: newer progress was stored by another tab; this tab stores nothing more');
        notice('stale', 'This game was played on in another tab: reload to go on from there. What is played here is not kept.');
      } else if (error) {
        storage.failed++;
        console.warn('warning: the progress could not be stored in the browser (' + error + ')');
        notice('save', 'Progress cannot be saved right now (' + error + '). It is kept while this page stays open.');
      } else {
        storage.generation = next;
        storage.stored++;
        if (storage.problem) notice('', '');
      }
      waiting.forEach(function (f) { f(); });
      if (storage.again || storage.waiting.length) {
        storage.again = false;
        Module['sundaeStoreData']();
      }
    }
    var timer = setTimeout(function () {
      try { if (tx) tx.abort(); } catch (e) { /* already over */ }
      finish('the storage did not answer in time');
    }, kCopyTimeoutMs);
    try {
      var files = snapshot();
      tx = storage.db.transaction([kStore], 'readwrite');
      var store = tx.objectStore(kStore);
      var read = store.get(kGenerationKey);
      read.onsuccess = function () {
        var current = read.result | 0;
        if (current > storage.generation) {
          storage.stale = true;
          tx.abort();
          return;
        }
        next = current + 1;
        store.clear();
        files.forEach(function (f) { store.put(f.entry, f.path); });
        store.put(next, kGenerationKey);
      };
      tx.oncomplete = function () {
        storage.generation = next;  // stored, even if this copy was given up on meanwhile
        finish(null);
      };
      // An error aborts the transaction: nothing of it is stored.
      tx.onabort = function () { finish(storage.stale ? null : reason(tx.error || 'the browser ended the save')); };
      tx.onerror = function (e) { finish(reason(e.target && e.target.error)); };
    } catch (e) {
      try { if (tx) tx.abort(); } catch (e2) { /* already over */ }
      finish(reason(e));
    }
  };

  // Another tab takes over: this page stores what it has one last time and nothing after.
  Module['sundaeStoreLastThen'] = function (then) {
    Module['sundaeStoreData'](function () {
      storage.handedOver = true;
      then();
    });
  };
})();
