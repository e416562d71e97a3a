// The save folder of the browser build: /save is an IDBFS mount, read in from
// the page's IndexedDB before main() runs, so the key-value store finds its
// file as on disk. After every save of the store (web_storage.h) the folder's
// files are written straight to the database in one transaction, started and
// committed before the save returns to the game; a save counts as stored
// once that transaction has completed (Module.tsSave.stored). The page shows
// "Saving…" while one is in flight, and asks before it is closed then.
//
// One tab owns the save: the first to take the Web Lock "trackside-save".
// Another tab on the same origin reads the progress, plays, and writes
// nothing to the database (its note says so), so it cannot overwrite the
// owner's newer progress with its own older copy.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  var kLock = 'trackside-save';
  var shell = Module['tsShell'] || {};
  var save = {
    folder: '/save',
    ready: false,   // the folder has been read in
    owner: null,    // true: this tab writes the save; false: another tab does
    pending: 0,     // writes sent to the database and not yet completed
    stored: 0,      // writes the database has completed
    unsent: false,  // the folder changed and no write has been sent for it
    error: '',      // the last write's error, '' when it went well
    db: null,       // the open database, once the folder has been read in
    sentPaths: {},  // the paths the database holds, as far as this tab knows

    // Sends the folder's files to the database now (all of them: they are a
    // few small files, and a file's time stamp would not tell two saves
    // within one millisecond apart).
    persist: function() {
      if (save.owner === false) return;
      save.unsent = true;
      if (!save.ready || !save.owner || !save.db) return;  // sent once they are
      var files = {};
      var check = [save.folder];
      while (check.length) {
        var dir = check.pop();
        FS.readdir(dir).forEach(function(name) {
          if (name === '.' || name === '..') return;
          var path = dir + '/' + name;
          var stat = FS.stat(path);
          if (FS.isDir(stat.mode)) {
            check.push(path);
            files[path] = {'timestamp': stat.mtime, 'mode': stat.mode};
          } else if (FS.isFile(stat.mode)) {
            files[path] = {'timestamp': stat.mtime, 'mode': stat.mode,
                           'contents': new Uint8Array(FS.readFile(path))};
          }
        });
      }
      var transaction;
      try {
        transaction = save.db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
        var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
        Object.keys(files).sort().forEach(function(path) { store.put(files[path], path); });
        Object.keys(save.sentPaths).forEach(function(path) {
          if (!files[path]) store.delete(path);
        });
        if (transaction.commit) transaction.commit();
      } catch (e) {
        save.failed(e);
        return;
      }
      save.unsent = false;
      save.sentPaths = files;
      save.pending++;
      save.show();
      transaction.oncomplete = function() {
        save.pending--;
        save.stored++;
        save.error = '';
        save.show();
      };
      transaction.onabort = function() {
        save.pending--;
        save.failed(transaction.error || 'the write was aborted');
      };
    },
    failed: function(error) {
      save.error = String(error);
      save.unsent = true;
      console.error('save folder: cannot write the browser storage: ' + save.error);
      save.show();
    },
    // Sends what has not been sent yet (the page going out of view or away).
    flush: function() {
      if (save.unsent) save.persist();
    },
    // True while leaving would lose a save.
    busy: function() {
      return save.owner !== false && (save.pending > 0 || save.unsent);
    },
    show: function() {
      if (shell.saveState) shell.saveState(save);
    },
  };
  Module['tsSave'] = save;

  FS.mkdir(save.folder);
  FS.mount(IDBFS, {}, save.folder);
  addRunDependency('ts-save-folder');
  addRunDependency('ts-save-owner');

  var decided = false;
  var decide = function(owner, note) {
    if (decided) return;
    decided = true;
    save.owner = owner;
    if (note) console.log('save folder: ' + note);
    save.show();
    removeRunDependency('ts-save-owner');
  };
  if (navigator.locks && navigator.locks.request) {
    navigator.locks.request(kLock, {ifAvailable: true}, function(lock) {
      if (!lock) {
        decide(false, 'another tab of this site keeps the progress; this tab does not save');
        // Tells the player when the other tab has gone: a reload then owns the save.
        navigator.locks.request(kLock, function() {
          if (shell.saveFreed) shell.saveFreed();
        }).catch(function() {});
        return undefined;
      }
      decide(true);
      return new Promise(function() {});  // held as long as the page lives
    }).catch(function(e) {
      decide(true, 'the Web Lock cannot be taken (' + e + '); this tab saves');
    });
  } else {
    decide(true, 'this browser has no Web Locks (not a secure context?); this tab saves ' +
                 'without knowing of other tabs');
  }

  FS.syncfs(true, function(err) {
    if (err) {
      save.error = String(err);
      console.error('save folder: cannot read the browser storage (' + err + '); progress starts empty');
    }
    save.db = IDBFS.dbs[save.folder] || null;
    var files = {};
    var check = [save.folder];
    while (check.length) {
      var dir = check.pop();
      FS.readdir(dir).forEach(function(name) {
        if (name === '.' || name === '..') return;
        var path = dir + '/' + name;
        if (FS.isDir(FS.stat(path).mode)) check.push(path);
        files[path] = true;
      });
    }
    save.sentPaths = files;
    save.ready = true;
    save.flush();
    removeRunDependency('ts-save-folder');
  });

  var leave = function() { save.flush(); };
  window.addEventListener('pagehide', leave);
  document.addEventListener('visibilitychange', function() {
    if (document.visibilityState === 'hidden') leave();
  });
  window.addEventListener('beforeunload', function(e) {
    save.flush();
    if (!save.busy()) return undefined;
    e.preventDefault();
    e.returnValue = '';
    return '';
  });
});
