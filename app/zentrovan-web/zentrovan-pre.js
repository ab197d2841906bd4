// Runs inside the game's module before main: the data folder is mounted from IndexedDB, so the
// saves survive a reload, a browser restart and a killed tab; every change the game reports is
// written back within a second, and whatever is left when the page is hidden or closed.
(function () {
  const folder = '/zentrovan';
  let timer = null;
  let syncing = false;
  let again = false;

  function store() {
    if (timer !== null) {
      clearTimeout(timer);
      timer = null;
    }
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) console.error('zentrovan: the saves could not be stored in the browser:', error);
      if (Module.onSavesStored) Module.onSavesStored(error);
      if (again) {
        again = false;
        store();
      }
    });
  }

  Module.preRun = [].concat(Module.preRun || [], function () {
    ENV.ZENTROVAN_DATA_DIR = folder;
    FS.mkdir(folder);
    FS.mount(IDBFS, {}, folder);
    addRunDependency('zentrovan-saves');
    FS.syncfs(true, function (error) {
      if (error) console.error('zentrovan: the saves could not be read from the browser:', error);
      removeRunDependency('zentrovan-saves');
    });
  });
  // Called by the game after every file it writes (Platform::BrowserStorage::Changed).
  Module.zentrovanSavesChanged = function () {
    if (timer === null) timer = setTimeout(store, 250);
  };
  Module.storeSavesNow = store;
  addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') store();
  });
  addEventListener('pagehide', store);
})();
