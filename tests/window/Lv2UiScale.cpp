// Opens the built LV2 bundle's own UI the way an LV2 host embeds it, with the
// host's display scale given as the ui:scaleFactor option, and prints the
// size the UI asks its host for (ui:resize) and the size of the X window it
// made: the user's size times the host's scale, applied once.
//
//     lv2-ui-scale BUNDLE_DIR SCALE [NEW_SCALE]
//
// NEW_SCALE, when given, is then passed through the UI's options interface,
// as a host does when the display scale changes. Needs an X display; run it
// with a temporary $HOME that holds the "UISCALE" preference to use.

#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/options/options.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>
#include <lv2/atom/atom.h>

#include <X11/Xlib.h>
#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>

namespace
{
std::map<std::string, LV2_URID> urids;

LV2_URID map (LV2_URID_Map_Handle, const char* uri)
{
    const auto found = urids.find (uri);
    if (found != urids.end())
        return found->second;
    const auto id = (LV2_URID) urids.size() + 1;
    urids[uri] = id;
    return id;
}

struct Requested
{
    int width = 0, height = 0, count = 0;
} requested;

int resize (LV2UI_Feature_Handle, int width, int height)
{
    requested = { width, height, requested.count + 1 };
    return 0;
}

/** A bare X server has no window manager and so none of the atoms JUCE only
    looks up; outside an application JUCE then sets a property with atom 0,
    and Xlib's default error handler would end the process. */
void prepareBareXServer (Display* display)
{
    for (const char* name :
         { "KWM_WIN_DECORATION", "WM_CHANGE_STATE", "WM_DELETE_WINDOW", "WM_PROTOCOLS", "WM_STATE", "WM_TAKE_FOCUS",
           "_KDE_NET_WM_WINDOW_TYPE_OVERRIDE", "_MOTIF_WM_HINTS", "_NET_FRAME_EXTENTS", "_NET_WM_ALLOWED_ACTIONS",
           "_NET_WM_PING", "_NET_WM_STATE", "_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_HIDDEN", "_NET_WM_WINDOW_TYPE",
           "_NET_WM_WINDOW_TYPE_COMBO", "_NET_WM_WINDOW_TYPE_NORMAL", "_WIN_HINTS" })
        XInternAtom (display, name, False);
    XSync (display, False);
    XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
}

void idleFor (const LV2UI_Idle_Interface* idle, LV2UI_Handle ui, int milliseconds)
{
    for (int elapsed = 0; elapsed < milliseconds; elapsed += 20)
    {
        if (idle != nullptr)
            idle->idle (ui);
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
    }
}

/** The size of the UI's own window inside `parent`. */
void printWindow (Display* display, Window parent, const char* when)
{
    Window root = 0, parentOfParent = 0, *children = nullptr;
    unsigned count = 0;
    XQueryTree (display, parent, &root, &parentOfParent, &children, &count);
    for (unsigned i = 0; i < count; ++i)
    {
        XWindowAttributes attributes {};
        XGetWindowAttributes (display, children[i], &attributes);
        std::printf ("%s: window %d x %d\n", when, attributes.width, attributes.height);
    }
    if (children != nullptr)
        XFree (children);
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf (stderr, "usage: lv2-ui-scale BUNDLE_DIR SCALE [NEW_SCALE]\n");
        return 2;
    }
    const std::string bundle = std::string (argv[1]) + "/";
    float scale = (float) std::atof (argv[2]);

    Display* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return 2;
    prepareBareXServer (display);

    void* library = dlopen ((bundle + "lamentine.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    void* uiLibrary = dlopen ((bundle + "lamentine_ui.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr || uiLibrary == nullptr)
    {
        std::fprintf (stderr, "%s\n", dlerror());
        return 2;
    }
    auto pluginEntry = (LV2_Descriptor_Function) dlsym (library, "lv2_descriptor");
    auto uiEntry = (LV2UI_DescriptorFunction) dlsym (uiLibrary, "lv2ui_descriptor");
    const LV2_Descriptor* plugin = pluginEntry (0);
    const LV2UI_Descriptor* uiDescriptor = uiEntry (0);

    LV2_URID_Map uridMap { nullptr, map };
    const int32_t blockLength = 512;
    const LV2_URID intType = map (nullptr, LV2_ATOM__Int), floatType = map (nullptr, LV2_ATOM__Float);
    LV2_Options_Option pluginOptions[] = {
        { LV2_OPTIONS_INSTANCE, 0, map (nullptr, LV2_BUF_SIZE__maxBlockLength), sizeof blockLength, intType,
          &blockLength },
        { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr },
    };
    LV2_Feature mapFeature { LV2_URID__map, &uridMap }, optionsFeature { LV2_OPTIONS__options, pluginOptions },
        boundedFeature { LV2_BUF_SIZE__boundedBlockLength, nullptr };
    const LV2_Feature* pluginFeatures[] = { &mapFeature, &optionsFeature, &boundedFeature, nullptr };
    LV2_Handle instance = plugin->instantiate (plugin, 48000.0, bundle.c_str(), pluginFeatures);

    Window parent = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 300, 300, 0, 0, 0);
    XMapWindow (display, parent);
    XSync (display, False);

    LV2UI_Resize resizeFeatureData { nullptr, resize };
    LV2_Options_Option uiOptions[] = {
        { LV2_OPTIONS_INSTANCE, 0, map (nullptr, LV2_UI__scaleFactor), sizeof scale, floatType, &scale },
        { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr },
    };
    LV2_Feature parentFeature { LV2_UI__parent, (void*) parent }, accessFeature { LV2_INSTANCE_ACCESS_URI, instance },
        resizeFeature { LV2_UI__resize, &resizeFeatureData }, uiOptionsFeature { LV2_OPTIONS__options, uiOptions },
        idleFeature { LV2_UI__idleInterface, nullptr };
    const LV2_Feature* uiFeatures[] = { &mapFeature,       &parentFeature, &accessFeature, &resizeFeature,
                                        &uiOptionsFeature, &idleFeature,   nullptr };
    LV2UI_Widget widget = nullptr;
    LV2UI_Handle ui =
        uiDescriptor->instantiate (uiDescriptor, plugin->URI, bundle.c_str(), nullptr, nullptr, &widget, uiFeatures);
    if (ui == nullptr)
        return 1;
    const auto* idle = (const LV2UI_Idle_Interface*) uiDescriptor->extension_data (LV2_UI__idleInterface);
    idleFor (idle, ui, 1500);
    XSync (display, False);
    std::printf ("scale %.2f: asked for %d x %d (%d requests)\n", scale, requested.width, requested.height,
                 requested.count);
    printWindow (display, parent, "scale");

    if (argc > 3)
    {
        float newScale = (float) std::atof (argv[3]);
        const auto* options = (const LV2_Options_Interface*) uiDescriptor->extension_data (LV2_OPTIONS__interface);
        LV2_Options_Option change[] = {
            { LV2_OPTIONS_INSTANCE, 0, map (nullptr, LV2_UI__scaleFactor), sizeof newScale, floatType, &newScale },
            { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr },
        };
        if (options != nullptr)
            options->set (ui, change);
        idleFor (idle, ui, 1000);
        XSync (display, False);
        std::printf ("new scale %.2f: asked for %d x %d\n", newScale, requested.width, requested.height);
        printWindow (display, parent, "new scale");
    }

    uiDescriptor->cleanup (ui);
    plugin->cleanup (instance);
    return 0;
}
