// Declarations of the WebKit API the macOS window shell uses, written from Apple's documentation
// (WKWebView.h, WKWebViewConfiguration.h, WKWebsiteDataStore.h, WKUserContentController.h,
// WKUserScript.h, WKScriptMessage.h, WKScriptMessageHandler.h, WKFrameInfo.h, WKSecurityOrigin.h,
// WKURLSchemeHandler.h, WKURLSchemeTask.h, WKNavigationDelegate.h, WKNavigationAction.h, WKUIDelegate.h,
// WKContentWorld.h). Compile check only: a build on a Mac uses the SDK. Each declaration carries the
// first macOS release that has it; callAsyncJavaScript and WKContentWorld are 11.0 and must stay
// behind an @available check.
#pragma once

#include <AppKit/AppKit.h>

// Declares what is needed to show a page in an NSView, serve its files from the program and
// exchange messages with its script. A WKWebViewConfiguration collects the content controller, the
// data store and the scheme handlers, and is then passed to the WKWebView initializer, so scheme
// handlers have to be set before the view exists. Page requests for a registered scheme arrive as
// WKURLSchemeTask objects, script messages arrive at the WKScriptMessageHandler, and navigation
// and new-window questions go to the two delegates. Pointers between the two NS_ASSUME_NONNULL
// marks count as nonnull unless marked otherwise.
NS_ASSUME_NONNULL_BEGIN

@class WKWebView, WKWebViewConfiguration, WKNavigation, WKNavigationAction, WKWindowFeatures, WKFrameInfo;

// WKWebsiteDataStore.h
API_AVAILABLE(macos(10.11))
@interface WKWebsiteDataStore : NSObject
+ (WKWebsiteDataStore*)defaultDataStore API_AVAILABLE(macos(10.11));
// The default store is the persistent one, so cookies and local storage written through it are
// still there at the next launch.
@end

// WKUserScript.h
typedef NS_ENUM(NSInteger, WKUserScriptInjectionTime){
    // A script injected at document start runs before the page's own scripts, which can therefore
    // rely on what it defines.
    WKUserScriptInjectionTimeAtDocumentStart = 0,
} API_AVAILABLE(macos(10.10));

API_AVAILABLE(macos(10.10))
@interface WKUserScript : NSObject
- (instancetype)initWithSource:(NSString*)source
                 injectionTime:(WKUserScriptInjectionTime)injectionTime
              forMainFrameOnly:(BOOL)forMainFrameOnly API_AVAILABLE(macos(10.10));
@end

// WKSecurityOrigin.h, WKFrameInfo.h
API_AVAILABLE(macos(10.11))
@interface WKSecurityOrigin : NSObject
@property(nonatomic, readonly, copy) NSString* protocol API_AVAILABLE(macos(10.11));
// An origin is protocol, host and port together; comparing the host alone would treat http and
// https pages of one host as equal.
@property(nonatomic, readonly, copy) NSString* host API_AVAILABLE(macos(10.11));
@property(nonatomic, readonly) NSInteger port API_AVAILABLE(macos(10.11));  // 0: the scheme's default
@end

API_AVAILABLE(macos(10.10))
@interface WKFrameInfo : NSObject
@property(nonatomic, readonly, getter=isMainFrame) BOOL mainFrame API_AVAILABLE(macos(10.10));
@property(nonatomic, readonly) WKSecurityOrigin* securityOrigin API_AVAILABLE(macos(10.11));
@end

// WKScriptMessage.h, WKScriptMessageHandler.h
API_AVAILABLE(macos(10.10))
@interface WKScriptMessage : NSObject
@property(nonatomic, readonly, copy) id body API_AVAILABLE(macos(10.10));
// Tells which frame posted the message. Subframes can post too, so a handler that serves only the
// main page has to look at mainFrame and securityOrigin here.
@property(nonatomic, readonly, copy) WKFrameInfo* frameInfo API_AVAILABLE(macos(10.10));
@end

@class WKUserContentController;
// The body arrives as a plain id whose class depends on what the script posted (string, number,
// dictionary, array, null), so an implementation has to check the class before using it.
API_AVAILABLE(macos(10.10))
@protocol WKScriptMessageHandler <NSObject>
@required
- (void)userContentController:(WKUserContentController*)userContentController
      didReceiveScriptMessage:(WKScriptMessage*)message API_AVAILABLE(macos(10.10));
@end

// WKUserContentController.h
API_AVAILABLE(macos(10.10))
@interface WKUserContentController : NSObject
- (void)addUserScript:(WKUserScript*)userScript API_AVAILABLE(macos(10.10));
// Retains the handler until it is removed.
- (void)addScriptMessageHandler:(id<WKScriptMessageHandler>)scriptMessageHandler
                           name:(NSString*)name API_AVAILABLE(macos(10.10));
- (void)removeScriptMessageHandlerForName:(NSString*)name API_AVAILABLE(macos(10.10));
// Because of that retain, a handler that owns the web view forms a cycle through the configuration
// and this controller, which lasts until the handler is removed by name. Adding a second handler
// under a name still in use raises an exception.
@end

// WKURLSchemeTask.h, WKURLSchemeHandler.h
API_AVAILABLE(macos(10.13))
@protocol WKURLSchemeTask <NSObject>
@property(nonatomic, readonly, copy) NSURLRequest* request API_AVAILABLE(macos(10.13));
- (void)didReceiveResponse:(NSURLResponse*)response API_AVAILABLE(macos(10.13));
- (void)didReceiveData:(NSData*)data API_AVAILABLE(macos(10.13));
- (void)didFinish API_AVAILABLE(macos(10.13));
// The calls on one task have a fixed order: one response first, then data in one or more pieces,
// then didFinish. WebKit raises an exception when the order is broken or when a finished task is
// called again.
@end

API_AVAILABLE(macos(10.13))
@protocol WKURLSchemeHandler <NSObject>
- (void)webView:(WKWebView*)webView startURLSchemeTask:(id<WKURLSchemeTask>)urlSchemeTask API_AVAILABLE(macos(10.13));
- (void)webView:(WKWebView*)webView stopURLSchemeTask:(id<WKURLSchemeTask>)urlSchemeTask API_AVAILABLE(macos(10.13));
// Once stopURLSchemeTask has been called for a task, any further call on it raises an exception,
// so work still running for that task must check for the stop before it reports.
@end

// WKWebViewConfiguration.h: the web view copies it when it is created.
API_AVAILABLE(macos(10.10))
@interface WKWebViewConfiguration : NSObject
@property(nonatomic, strong) WKUserContentController* userContentController API_AVAILABLE(macos(10.10));
@property(nonatomic, strong) WKWebsiteDataStore* websiteDataStore API_AVAILABLE(macos(10.11));
- (void)setURLSchemeHandler:(nullable id<WKURLSchemeHandler>)urlSchemeHandler
               forURLScheme:(NSString*)urlScheme API_AVAILABLE(macos(10.13));
// Registering a scheme that WebKit handles itself, such as https, or the same scheme twice raises
// an exception.
@end

// WKNavigationAction.h
API_AVAILABLE(macos(10.10))
@interface WKNavigationAction : NSObject
@property(nullable, nonatomic, readonly, copy) WKFrameInfo* targetFrame API_AVAILABLE(macos(10.10));  // nil: a new window
@property(nonatomic, readonly, copy) NSURLRequest* request API_AVAILABLE(macos(10.10));
@end

API_AVAILABLE(macos(10.10))
@interface WKNavigation : NSObject
@end

API_AVAILABLE(macos(10.10))
@interface WKWindowFeatures : NSObject
@end

// WKNavigationDelegate.h
typedef NS_ENUM(NSInteger, WKNavigationActionPolicy){
    WKNavigationActionPolicyCancel = 0,
    WKNavigationActionPolicyAllow = 1,
} API_AVAILABLE(macos(10.10));

// The methods are optional, and WebKit asks only for those implemented. The decision handler must
// be called exactly once on every path, also when the navigation is cancelled; WebKit raises an
// exception if it is dropped uncalled.
API_AVAILABLE(macos(10.10))
@protocol WKNavigationDelegate <NSObject>
@optional
- (void)webView:(WKWebView*)webView
    decidePolicyForNavigationAction:(WKNavigationAction*)navigationAction
                    decisionHandler:(void (^)(WKNavigationActionPolicy))decisionHandler API_AVAILABLE(macos(10.10));
- (void)webView:(WKWebView*)webView didCommitNavigation:(null_unspecified WKNavigation*)navigation
    API_AVAILABLE(macos(10.10));
- (void)webViewWebContentProcessDidTerminate:(WKWebView*)webView API_AVAILABLE(macos(10.11));
@end

// WKUIDelegate.h
API_AVAILABLE(macos(10.10))
@protocol WKUIDelegate <NSObject>
@optional
- (nullable WKWebView*)webView:(WKWebView*)webView
    createWebViewWithConfiguration:(WKWebViewConfiguration*)configuration
               forNavigationAction:(WKNavigationAction*)navigationAction
                    windowFeatures:(WKWindowFeatures*)windowFeatures API_AVAILABLE(macos(10.10));
// Returning nil opens no new view. A view that is returned must have been created with the
// configuration passed in.
@end

// WKContentWorld.h
API_AVAILABLE(macos(11.0))
@interface WKContentWorld : NSObject
@property(class, nonatomic, readonly) WKContentWorld* pageWorld API_AVAILABLE(macos(11.0));
@end

// WKWebView.h
API_AVAILABLE(macos(10.10))
@interface WKWebView : NSView
- (instancetype)initWithFrame:(CGRect)frame
                configuration:(WKWebViewConfiguration*)configuration API_AVAILABLE(macos(10.10));
// Both delegates are weak, so the caller must keep them alive elsewhere; a delegate held only here
// disappears at once and its callbacks silently stop.
@property(nullable, nonatomic, weak) id<WKNavigationDelegate> navigationDelegate API_AVAILABLE(macos(10.10));
@property(nullable, nonatomic, weak) id<WKUIDelegate> UIDelegate API_AVAILABLE(macos(10.10));
// The getter returns a copy, so setting a property on it does not change the running view. The
// copy still refers to the same userContentController, which is how handlers can be removed later.
@property(nonatomic, readonly, copy) WKWebViewConfiguration* configuration API_AVAILABLE(macos(10.10));
- (nullable WKNavigation*)loadRequest:(NSURLRequest*)request API_AVAILABLE(macos(10.10));
- (void)stopLoading API_AVAILABLE(macos(10.10));
- (void)evaluateJavaScript:(NSString*)javaScriptString
         completionHandler:(void (^_Nullable)(_Nullable id, NSError* _Nullable error))completionHandler
    API_AVAILABLE(macos(10.10));
// Awaits a returned promise; the argument names become the function's parameters.
- (void)callAsyncJavaScript:(NSString*)functionBody
                  arguments:(nullable NSDictionary<NSString*, id>*)arguments
                    inFrame:(nullable WKFrameInfo*)frame
             inContentWorld:(WKContentWorld*)contentWorld
          completionHandler:(void (^_Nullable)(_Nullable id result, NSError* _Nullable error))completionHandler
    API_AVAILABLE(macos(11.0));
@end

NS_ASSUME_NONNULL_END
