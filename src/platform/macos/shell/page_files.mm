#import "macos/shell/page_files.hpp"

#include <string>
#include <utility>

#import "macos/shell/ns_text.hpp"

using installer::platform::ns_string;
using installer::platform::std_string;

@implementation INSPageFiles {
  installer::platform::WebWindowSetup::PageFileServer _serve;
}

- (instancetype)initWithServe:(installer::platform::WebWindowSetup::PageFileServer)serve {
  if ((self = [super init])) _serve = std::move(serve);
  return self;
}

// Answered at once, on the main thread, so the task can never be stopped half-way through.
- (void)webView:(WKWebView*)webView startURLSchemeTask:(id<WKURLSchemeTask>)task {
  NSURL* url = task.request.URL;
  // The path as it appears in the address (percent escapes and a trailing slash kept), as the core
  // expects it.
  NSString* path = [NSURLComponents componentsWithURL:url resolvingAgainstBaseURL:NO].percentEncodedPath;
  const auto file = _serve(std_string(url.absoluteString), std_string(path));
  // The type is a header too, so the page's own requests see it as they would a server's.
  NSHTTPURLResponse* response = [[NSHTTPURLResponse alloc] initWithURL:url
                                                            statusCode:file.status
                                                           HTTPVersion:@"HTTP/1.1"
                                                          headerFields:@{
                                                            @"Content-Type" : ns_string(file.mime_type),
                                                            @"Content-Length" : ns_string(std::to_string(file.body.size()))
                                                          }];
  [task didReceiveResponse:response];
  [task didReceiveData:[NSData dataWithBytes:file.body.data() length:file.body.size()]];
  [task didFinish];
}

- (void)webView:(WKWebView*)webView stopURLSchemeTask:(id<WKURLSchemeTask>)task {
  // Nothing is ever left running: every task has finished before it could be stopped.
}

@end
