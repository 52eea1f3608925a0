/*
 * Creates the web view with its start-up script and background colour already in place, before
 * anything is loaded.
 */
#include "web_view.hpp"

#include "glib_owner.hpp"

namespace installer::platform {

WebKitWebView* create_web_view(WebKitWebContext* context, const WebWindowSetup& setup) {
  GObjectOwner<WebKitUserContentManager> content(webkit_user_content_manager_new());
  WebKitUserScript* script =
      webkit_user_script_new(setup.startup_script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content.get(), script);
  // The manager holds its own reference to the script, so ours is dropped here.
  webkit_user_script_unref(script);
  // These properties can be set only at construction, hence g_object_new.
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager",
                                            content.get(), "is-controlled-by-automation", setup.automation, nullptr));
  const GdkRGBA background = opaque_colour(setup.background_rgb);
  webkit_web_view_set_background_color(view, &background);
  return view;
}

GdkRGBA opaque_colour(std::uint32_t rgb) {
  // Each channel is one byte scaled to 0..1: 0x336699 gives 51/255 = 0.2, 0.4 and 0.6. Bits above
  // the lowest 24 are ignored.
  const auto channel = [rgb](int shift) { return ((rgb >> shift) & 0xff) / 255.0; };
  return {channel(16), channel(8), channel(0), 1.0};
}

}  // namespace installer::platform
