// Names of the shell facilities the host offers besides its own commands. The host's window shell
// (src/lib/shell/facilities) answers exactly these names.
export const Facility = {
  windowRequestClose: "window.request_close",
  windowDestroy: "window.destroy",
  windowHide: "window.hide",
  windowShow: "window.show",
  windowSetFocus: "window.set_focus",
  windowUnminimize: "window.unminimize",
  windowStartDragging: "window.start_dragging",
  windowListenClose: "window.listen_close",
  openerOpenUrl: "opener.open_url",
  dialogMessage: "dialog.message",
  dialogAsk: "dialog.ask",
  dialogConfirm: "dialog.confirm",
  pathHomeDir: "path.home_dir",
  pathAppCacheDir: "path.app_cache_dir",
  pathConfigDir: "path.config_dir",
  pathJoin: "path.join",
  pathNormalize: "path.normalize",
  pathBasename: "path.basename",
  pathDirname: "path.dirname",
  pathExtname: "path.extname",
  pathIsAbsolute: "path.is_absolute",
  appName: "app.name",
  appVersion: "app.version",
  appIdentifier: "app.identifier",
  appBundleType: "app.bundle_type",
  appShellVersion: "app.shell_version",
  eventEmit: "event.emit",
  eventEmitTo: "event.emit_to",
  httpFetch: "http.fetch",
  httpCancel: "http.cancel",
} as const;

/** Event the host emits when something asks the window to close. */
export const CLOSE_REQUESTED_EVENT = "close-requested";
