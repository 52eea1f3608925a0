#pragma once
// Owners for GLib and GObject handles, so every reference is released exactly once.

#include <glib-object.h>

#include <memory>

namespace installer::platform {

template <auto Release>
struct Releaser {
  template <typename T>
  void operator()(T* handle) const {
    if (handle) Release(handle);
  }
};

template <typename T>
using GObjectOwner = std::unique_ptr<T, Releaser<g_object_unref>>;
using GErrorOwner = std::unique_ptr<GError, Releaser<g_error_free>>;
using GCharOwner = std::unique_ptr<char, Releaser<g_free>>;
using GUriOwner = std::unique_ptr<GUri, Releaser<g_uri_unref>>;
using GBytesOwner = std::unique_ptr<GBytes, Releaser<g_bytes_unref>>;
using GVariantOwner = std::unique_ptr<GVariant, Releaser<g_variant_unref>>;

}  // namespace installer::platform
