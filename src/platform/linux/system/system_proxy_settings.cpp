/*
 * Reads the desktop's proxy mode and its http and https servers from GSettings. GIO ends the
 * process when asked for a schema or key that is not installed, so the schema and its mode key are
 * looked up before a settings object is made. Without them the answer is a default value. The
 * small deleters tie each GLib reference or string to a unique_ptr, which covers the early
 * returns.
 */
#include "platform/system_proxy_settings.hpp"

#include <gio/gio.h>

#include <memory>

namespace installer::platform {
namespace {

constexpr const char* kProxySchema = "org.gnome.system.proxy";

struct GObjectDeleter {
  void operator()(gpointer object) const { g_object_unref(object); }
};
template <class T>
using GObjectPtr = std::unique_ptr<T, GObjectDeleter>;

struct SchemaDeleter {
  void operator()(GSettingsSchema* schema) const { g_settings_schema_unref(schema); }
};

struct GFreeDeleter {
  void operator()(gchar* text) const { g_free(text); }
};
using OwnedText = std::unique_ptr<gchar, GFreeDeleter>;

bool has_child(GSettingsSchema* schema, const char* name) {
  gchar** children = g_settings_schema_list_children(schema);
  // g_strv_contains needs a list, hence the null check; g_strfreev accepts null.
  const bool found = children && g_strv_contains(children, name);
  g_strfreev(children);
  return found;
}

// The desktop keeps host and port per protocol in a child schema; "manual" mode switches them on.
ProxyServerSetting read_protocol(GSettingsSchema* schema, GSettings* proxy, const char* child_name, bool manual) {
  ProxyServerSetting setting;
  // Set before the early returns, so a protocol without a child schema still reports whether
  // manual mode is on.
  setting.enable = manual ? 1 : 0;
  // Asking for a child the schema does not declare is fatal in GIO, so look first.
  if (!has_child(schema, child_name)) return setting;
  GObjectPtr<GSettings> child(g_settings_get_child(proxy, child_name));
  if (!child) return setting;
  OwnedText host(g_settings_get_string(child.get(), "host"));
  // An empty host, like a port of 0 below, counts as not configured and leaves the field at its
  // default.
  if (host && *host) setting.host = host.get();
  const gint port = g_settings_get_int(child.get(), "port");
  if (port > 0) setting.port = port;
  return setting;
}

}  // namespace

SystemProxySettings read_system_proxy_settings() {
  GSettingsSchemaSource* source = g_settings_schema_source_get_default();
  if (!source) return {};
  // TRUE searches the parent sources too. The schema found is a reference to release, while the
  // default source is only borrowed.
  std::unique_ptr<GSettingsSchema, SchemaDeleter> schema(g_settings_schema_source_lookup(source, kProxySchema, TRUE));
  if (!schema || !g_settings_schema_has_key(schema.get(), "mode")) return {};
  GObjectPtr<GSettings> proxy(g_settings_new_full(schema.get(), nullptr, nullptr));
  OwnedText mode(g_settings_get_string(proxy.get(), "mode"));
  // In other modes the servers are still read, but with enable at 0.
  const bool manual = mode && g_strcmp0(mode.get(), "manual") == 0;
  return {read_protocol(schema.get(), proxy.get(), "http", manual),
          read_protocol(schema.get(), proxy.get(), "https", manual)};
}

}  // namespace installer::platform
