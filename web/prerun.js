// Before main:
//  - the users' data folder (where the save store and the sine table live)
//    is mounted on IndexedDB and filled from it, so what a visit saved is
//    there on the next;
//  - ?replay=URL fetches a recording (as PLENKO_RECORD writes them) and
//    replays it, as PLENKO_REPLAY does on the desktop; with &fast, a frame
//    on every animation frame (PLENKO_REPLAY_FAST). The page's console gets
//    the result line;
//  - ?seed=N starts the random numbers from N, as PLENKO_SEED does.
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

    var query = new URLSearchParams(typeof location === 'undefined' ? '' : location.search);
    if (query.has('seed'))
        ENV.PLENKO_SEED = query.get('seed');
    var replay = query.get('replay');
    if (!replay)
        return;
    addRunDependency('plenko-replay');
    fetch(replay).then(function(response) {
        if (!response.ok)
            throw new Error('the server answered with code ' + response.status);
        return response.arrayBuffer();
    }).then(function(bytes) {
        FS.writeFile('/replay.rec', new Uint8Array(bytes));
        ENV.PLENKO_REPLAY = '/replay.rec';
        if (query.has('fast'))
            ENV.PLENKO_REPLAY_FAST = '1';
    }).catch(function(error) {
        console.warn('Cannot fetch the recording ' + replay + ': ' + error.message);
    }).finally(function() {
        removeRunDependency('plenko-replay');
    });
});
