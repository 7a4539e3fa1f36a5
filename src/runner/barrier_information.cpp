/*
 * Makes a new obstacle record its own parent unless one is already set.
 */
#include "runner/barrier_information.h"

#include "engine/scene_object.h"

namespace zelvaro {

void BarrierInformation::OnCreated() {
    if (!parentBarrier) parentBarrier = object().handle();
}

}  // namespace zelvaro
