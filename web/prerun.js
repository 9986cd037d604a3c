// Before main: the users' data folder (where the save store and the sine
// table live) is mounted on IndexedDB and filled from it, so what a visit
// saved is there on the next.
Module.preRun = Module.preRun || [];
Module.preRun.push(function() {
    var folder = '/home/web_user/.local/share';
    FS.mkdirTree(folder);
    FS.mount(IDBFS, {}, folder);
    addRunDependency('plenko-saved-files');
    FS.syncfs(true, function(error) {
        if (error)
            console.warn('Saved files could not be read back: ' + error);
        removeRunDependency('plenko-saved-files');
    });
});
