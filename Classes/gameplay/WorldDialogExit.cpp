/*
 * Closes a dialog over the stopped world, resuming first so that the callback finds the director
 * running.
 */
#include "gameplay/WorldDialogExit.h"

#include "frame/BaseDialog.h"
#include "gameplay/WorldPause.h"

void leaveWorldDialog(BaseDialog* dialog, const std::function<void(engine::Ref*)>& callback)
{
    dialog->retain();
    resumeWorld();
    if (callback) callback(dialog);
    dialog->dismiss();
    dialog->release();
}
