#pragma once

#include "data/assets.h"
#include "data/outcome.h"
#include "engine/definitions.h"

class QObject;

namespace lettora {

// Where the definitions file lives under the asset root.
inline constexpr const char* kDefinitionsAsset = "dict/definitions.txt";

// Reads the definitions file through `assets` and parses it on a worker thread; `done` gets
// the definitions, or the error (an unreadable or malformed file), on the calling thread.
// Nothing is called once `context` is gone; `assets` must outlive the load.
void loadDefinitions(AssetReader& assets, QObject* context, Callback<DefinitionsPtr> done);

}  // namespace lettora
