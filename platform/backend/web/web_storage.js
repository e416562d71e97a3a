// The save folder of the browser build: /save is an IDBFS mount, read in from
// the page's IndexedDB before main() runs, so the key-value store finds its
// file as on disk. Module.tsSave.persist() copies the folder back out; it is
// called after every save of the store (web_storage.h). Writes are chained:
// a save that arrives while one is being copied out starts another copy once
// that one has finished, so the last save always reaches the database.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  var save = {
    folder: '/save',
    ready: false,   // the folder has been read in
    busy: false,    // a copy out is running
    again: false,   // a save came in during that copy
    copies: 0,      // copies out that finished without error
    error: '',      // the last copy's error, '' when it went well
    persist: function() {
      if (save.busy) {
        save.again = true;
        return;
      }
      save.busy = true;
      FS.syncfs(false, function(err) {
        save.busy = false;
        save.error = err ? String(err) : '';
        if (err) console.error('save folder: cannot write the browser storage: ' + err);
        else save.copies++;
        if (save.again) {
          save.again = false;
          save.persist();
        }
      });
    },
  };
  Module['tsSave'] = save;
  FS.mkdir(save.folder);
  FS.mount(IDBFS, {}, save.folder);
  addRunDependency('ts-save-folder');
  FS.syncfs(true, function(err) {
    if (err) {
      save.error = String(err);
      console.error('save folder: cannot read the browser storage (' + err + '); progress starts empty');
    }
    save.ready = true;
    removeRunDependency('ts-save-folder');
  });
});
