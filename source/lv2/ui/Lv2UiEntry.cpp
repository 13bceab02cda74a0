// The LV2 UI entry point: the descriptor hosts load, forwarding to Lv2Ui.

#include "lv2/FeatureData.h"
#include "lv2/PortLayout.h"
#include "lv2/ui/Lv2Ui.h"

#include <cstring>

namespace
{

Lv2Ui* self (LV2UI_Handle handle) { return static_cast<Lv2Ui*> (handle); }

LV2UI_Handle instantiate (const LV2UI_Descriptor*, const char* pluginUri, const char*, LV2UI_Write_Function write,
                          LV2UI_Controller controller, LV2UI_Widget* widget, const LV2_Feature* const* features)
{
    if (pluginUri == nullptr || std::strcmp (pluginUri, lv2_identity::pluginUri) != 0 || widget == nullptr)
        return nullptr;

    Lv2Ui::HostFeatures host;
    host.parent = const_cast<void*> (featureData (features, LV2_UI__parent));
    host.resize = static_cast<const LV2UI_Resize*> (featureData (features, LV2_UI__resize));
    host.ports = { write, controller, static_cast<const LV2UI_Touch*> (featureData (features, LV2_UI__touch)) };

    auto* ui = new Lv2Ui (host);
    *widget = ui->widget();
    return ui;
}

void cleanup (LV2UI_Handle handle) { delete self (handle); }

void portEvent (LV2UI_Handle handle, uint32_t port, uint32_t bufferSize, uint32_t format, const void* buffer)
{
    self (handle)->portEvent (port, bufferSize, format, buffer);
}

int idle (LV2UI_Handle handle) { return self (handle)->idle(); }

const void* extensionData (const char* uri)
{
    static const LV2UI_Idle_Interface idleInterface { idle };
    return std::strcmp (uri, LV2_UI__idleInterface) == 0 ? &idleInterface : nullptr;
}

const LV2UI_Descriptor descriptor { lv2_identity::uiUri, instantiate, cleanup, portEvent, extensionData };
} // namespace

LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor (uint32_t index)
{
    return index == 0 ? &descriptor : nullptr;
}
