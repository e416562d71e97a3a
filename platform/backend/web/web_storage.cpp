/*
 * Asks the page's save object, where one exists, to persist itself.
 */
#include "platform/backend/web/web_storage.h"

#include <emscripten/emscripten.h>

namespace ts {

void persistSaveFolder() {
    EM_ASM({
        if (Module.tsSave) Module.tsSave.persist();
    });
}

}  // namespace ts
