// vst3-parameters BUNDLE.vst3: loads a VST3 plug-in as a host does (its
// module's entry, its factory, the audio-effect component and its edit
// controller, connected) and prints how many parameters the controller
// exports, then one line per parameter: id, flags, title. Linux only.
//
// Hosts filter what they list (Ardour hides JUCE's MIDI-controller
// parameters, for one); this is the number Steinberg's validator reports.

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstmessage.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <string>

using namespace Steinberg;

namespace
{
std::string utf8 (const Vst::String128 text)
{
    std::string out;
    for (int i = 0; i < 128 && text[i] != 0; ++i)
        out += text[i] < 128 ? static_cast<char> (text[i]) : '?';
    return out;
}

int fail (const char* message)
{
    std::fprintf (stderr, "vst3-parameters: %s\n", message);
    return 1;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
        return fail ("usage: vst3-parameters BUNDLE.vst3");

    std::string bundle = argv[1];
    while (! bundle.empty() && bundle.back() == '/')
        bundle.pop_back();
    const auto name = bundle.substr (bundle.find_last_of ('/') + 1, bundle.size() - bundle.find_last_of ('/') - 6);
    const auto binary = bundle + "/Contents/x86_64-linux/" + name + ".so";

    void* module = dlopen (binary.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr)
        return fail (dlerror());

    using Entry = bool (*) (void*);
    using GetFactory = IPluginFactory* (*) ();
    auto entry = reinterpret_cast<Entry> (dlsym (module, "ModuleEntry"));
    auto getFactory = reinterpret_cast<GetFactory> (dlsym (module, "GetPluginFactory"));
    if (entry == nullptr || getFactory == nullptr || ! entry (module))
        return fail ("no VST3 module entry");

    IPluginFactory* factory = getFactory();
    if (factory == nullptr)
        return fail ("no plug-in factory");

    for (int32 i = 0; i < factory->countClasses(); ++i)
    {
        PClassInfo info {};
        if (factory->getClassInfo (i, &info) != kResultOk || std::strcmp (info.category, kVstAudioEffectClass) != 0)
            continue;

        Vst::IComponent* component = nullptr;
        if (factory->createInstance (info.cid, Vst::IComponent::iid, reinterpret_cast<void**> (&component))
            != kResultOk)
            return fail ("cannot create the component");
        component->initialize (nullptr);

        TUID controllerId {};
        Vst::IEditController* controller = nullptr;
        if (component->getControllerClassId (controllerId) != kResultOk
            || factory->createInstance (controllerId, Vst::IEditController::iid, reinterpret_cast<void**> (&controller))
                != kResultOk)
            return fail ("cannot create the edit controller");
        controller->initialize (nullptr);

        // The controller learns its parameters from the component it is connected to.
        Vst::IConnectionPoint *componentPoint = nullptr, *controllerPoint = nullptr;
        component->queryInterface (Vst::IConnectionPoint::iid, reinterpret_cast<void**> (&componentPoint));
        controller->queryInterface (Vst::IConnectionPoint::iid, reinterpret_cast<void**> (&controllerPoint));
        if (componentPoint != nullptr && controllerPoint != nullptr)
        {
            componentPoint->connect (controllerPoint);
            controllerPoint->connect (componentPoint);
        }

        const int32 count = controller->getParameterCount();
        std::printf ("%s exports %d parameters\n", info.name, count);
        for (int32 p = 0; p < count; ++p)
        {
            Vst::ParameterInfo parameter {};
            controller->getParameterInfo (p, parameter);
            std::printf ("%u\t0x%x\t%s\n", parameter.id, parameter.flags, utf8 (parameter.title).c_str());
        }
        // Left to the process's end: JUCE's module tears down its own runtime.
        return 0;
    }
    return fail ("no audio effect in the factory");
}
