// Runs inside the page's module before the game starts: mounts the saved
// game's folder on IndexedDB, reads it back, and turns the page's query into
// the game's command line.

// Where the game keeps its saved state ($HOME/.local/share/ringroad).
var ringroadSaveFolder = '/home/web_user/.local/share/ringroad';

// ?seed=1&offline runs as `ringroad --seed 1 --offline`: a bare name is a
// flag. One more, for tests and measurements only: ?commands=TEXT writes TEXT
// (automation commands, one a line) to a file and passes it as --script, so
// the window runs one a frame and its answers appear on the console.
var ringroadScript = '/tmp/commands.txt';
var ringroadCommands = null;
Module['arguments'] = (function () {
  var words = [];
  new URLSearchParams(location.search).forEach(function (value, name) {
    if (name === 'commands') {
      ringroadCommands = value;
      words.push('--script', ringroadScript);
      return;
    }
    words.push('--' + name);
    if (value !== '') {
      words.push(value);
    }
  });
  return words;
})();

Module['preRun'] = (Module['preRun'] || []).concat([function () {
  if (ringroadCommands !== null) {
    FS.writeFile(ringroadScript, ringroadCommands + '\n');
  }
  FS.mkdirTree(ringroadSaveFolder);
  FS.mount(IDBFS, {}, ringroadSaveFolder);
  addRunDependency('ringroad-save');
  FS.syncfs(true, function (error) {
    if (error) {
      console.error('ringroad: the saved game could not be read from IndexedDB (' + error + ')');
    }
    removeRunDependency('ringroad-save');
  });
}]);

Module['postRun'] = (Module['postRun'] || []).concat([function () {
  Module.setStatus('');
}]);

// Called by the engine after every write to the saved game. One copy into
// IndexedDB at a time; writes during a copy ask for one more after it.
var ringroadSync = { running: false, again: false, copies: 0 };
Module['ringroadSyncSave'] = function () {
  if (ringroadSync.running) {
    ringroadSync.again = true;
    return;
  }
  ringroadSync.running = true;
  FS.syncfs(false, function (error) {
    ringroadSync.running = false;
    if (error) {
      console.error('ringroad: the saved game could not be written to IndexedDB (' + error + ')');
    } else {
      ringroadSync.copies += 1;
    }
    if (ringroadSync.again) {
      ringroadSync.again = false;
      Module['ringroadSyncSave']();
    }
  });
};
// True while a write has not reached IndexedDB yet.
Module['ringroadSavePending'] = function () {
  return ringroadSync.running || ringroadSync.again;
};
