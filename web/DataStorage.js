// The game's data folder (/data: progress, settings) lives in the browser's IndexedDB, so a
// reload or a later visit goes on where the player was. The folder is read from the storage
// before the game starts; the game writes to memory, and the page copies the folder to the
// storage after each frame that wrote to it (Module.sundaeStoreData). Where the browser keeps
// no storage (some private windows), the game plays on and says that nothing is kept.
Module['sundaeStorage'] = { usable: true, busy: false, again: false, stored: 0, waiting: [] };

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var storage = Module['sundaeStorage'];
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('sundae-data');
  FS.syncfs(true, function (err) {
    if (err) {
      storage.usable = false;
      console.warn('warning: the browser keeps no storage for this page (' + err + '): progress lasts until the page closes');
    }
    removeRunDependency('sundae-data');
  });
});

// Copies the folder to the storage; `then` runs once a copy that began after this call is done.
// Calls while a copy runs are folded into one more copy after it.
Module['sundaeStoreData'] = function (then) {
  var storage = Module['sundaeStorage'];
  if (then) storage.waiting.push(then);
  if (!storage.usable) {
    var done = storage.waiting.splice(0);
    done.forEach(function (f) { f(); });
    return;
  }
  if (storage.busy) {
    storage.again = true;
    return;
  }
  storage.busy = true;
  var waiting = storage.waiting.splice(0);
  FS.syncfs(false, function (err) {
    storage.busy = false;
    if (err)
      console.warn('warning: the progress could not be stored in the browser (' + err + ')');
    else
      storage.stored++;
    waiting.forEach(function (f) { f(); });
    if (storage.again || storage.waiting.length) {
      storage.again = false;
      Module['sundaeStoreData']();
    }
  });
};
