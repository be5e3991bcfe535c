#include "editor/look/ReduceMotion.h"

#include <juce_core/juce_core.h>

#include <atomic>

#if JUCE_LINUX || JUCE_BSD
 #include <dlfcn.h>
#endif

namespace murmel
{

namespace
{
std::atomic<bool> cached { false };

#if JUCE_LINUX || JUCE_BSD
/** GNOME's animation switch through GSettings, loaded at run time so that the
    application neither links nor needs GLib. Consulted only inside a desktop session
    (a session bus exists): elsewhere the settings backend could try to start one. */
bool gnomeDisablesAnimations()
{
    if (juce::SystemStats::getEnvironmentVariable ("DBUS_SESSION_BUS_ADDRESS", {}).isEmpty())
        return false;

    static void* gio = ::dlopen ("libgio-2.0.so.0", RTLD_LAZY | RTLD_LOCAL);
    if (gio == nullptr)
        return false;

    using SourceDefault = void* (*)();
    using Lookup = void* (*) (void*, const char*, int);
    using HasKey = int (*) (void*, const char*);
    using NewFull = void* (*) (void*, void*, const char*);
    using GetBoolean = int (*) (void*, const char*);
    using Unref = void (*) (void*);

    auto sourceDefault = (SourceDefault) ::dlsym (gio, "g_settings_schema_source_get_default");
    auto lookup = (Lookup) ::dlsym (gio, "g_settings_schema_source_lookup");
    auto hasKey = (HasKey) ::dlsym (gio, "g_settings_schema_has_key");
    auto newFull = (NewFull) ::dlsym (gio, "g_settings_new_full");
    auto getBoolean = (GetBoolean) ::dlsym (gio, "g_settings_get_boolean");
    auto schemaUnref = (Unref) ::dlsym (gio, "g_settings_schema_unref");
    auto objectUnref = (Unref) ::dlsym (gio, "g_object_unref");
    if (! (sourceDefault && lookup && hasKey && newFull && getBoolean && schemaUnref && objectUnref))
        return false;

    // A missing schema would abort inside GLib if asked for directly, hence the lookup.
    auto* source = sourceDefault();
    auto* schema = source != nullptr ? lookup (source, "org.gnome.desktop.interface", 1) : nullptr;
    if (schema == nullptr)
        return false;

    bool disabled = false;
    if (hasKey (schema, "enable-animations"))
        if (auto* settings = newFull (schema, nullptr, nullptr))
        {
            disabled = getBoolean (settings, "enable-animations") == 0;
            objectUnref (settings);
        }
    schemaUnref (schema);
    return disabled;
}
#else
bool gnomeDisablesAnimations() { return false; }
#endif
} // namespace

bool readReduceMotion()
{
    auto variable = juce::SystemStats::getEnvironmentVariable ("MURMEL_REDUCE_MOTION", {}).trim();
    auto value = variable.isNotEmpty() ? variable == "1" : gnomeDisablesAnimations();
    cached.store (value);
    return value;
}

bool reduceMotion() { return cached.load(); }

} // namespace murmel
