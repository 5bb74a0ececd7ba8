/*
 * Gathers the registrations of the separate task groups into one call, so that a caller need not
 * know the single groups.
 */
#include "glue/GlueTasks.h"

#include "glue/FlowTasks.h"
#include "glue/GameEventAction.h"
#include "glue/GameEventCondition.h"
#include "glue/GraphicTasks.h"
#include "glue/PanelTasks.h"
#include "glue/TextTasks.h"

namespace game {

void RegisterGlueTasks() {
    RegisterGameEventActions();
    RegisterGameEventConditions();
    RegisterPanelTasks();
    RegisterTextTasks();
    RegisterGraphicTasks();
    RegisterFlowTasks();
}

}  // namespace game
