// How the plug-in starts its engine: the channel's sizes and time-outs, and the
// main window with the brand's archive and its resource tables.
#pragma once

#include <engine/components>

namespace lumora {

// `module` owns the engine's window classes: the plug-in's own image.
components::Engine::Config EngineConfiguration(HINSTANCE module);

}  // namespace lumora
