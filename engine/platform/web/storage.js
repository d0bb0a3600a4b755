// The browser build's persistent files (linked in with --pre-js). SDL_GetPrefPath puts the
// per-user folders under /libsdl in the browser; that folder is the page's IndexedDB store,
// read in before main runs and written back by Module.syncPersistentStorage, which the engine
// calls after each complete save (engine/platform/storage.h).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var root = '/libsdl';
  FS.mkdir(root);
  FS.mount(IDBFS, {}, root);
  addRunDependency('persistent-storage');
  FS.syncfs(true, function (err) {
    if (err) console.error('persistent storage: cannot read the saved files (' + err + '); starting without them');
    removeRunDependency('persistent-storage');
  });
});

(function () {
  // One write-back at a time; a save during one runs once more afterwards, so the last lands.
  var busy = false, again = false;
  Module.syncPersistentStorage = function () {
    if (busy) { again = true; return; }
    busy = true;
    FS.syncfs(false, function (err) {
      busy = false;
      if (err) console.error('persistent storage: cannot keep the saved files (' + err + ')');
      if (again) { again = false; Module.syncPersistentStorage(); }
      else if (Module.onStorageSynced) Module.onStorageSynced(err);
    });
  };
})();
