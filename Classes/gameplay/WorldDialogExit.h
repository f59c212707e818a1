#pragma once

#include <functional>

namespace engine {
class Ref;
}
class BaseDialog;

/// The last step of every button of the dialogs over the stopped world: the world and the director run again,
/// `callback` (when set) runs with the dialog, then the dialog is dismissed. The dialog is held throughout, since
/// the callback may drop the last outside hold on it.
void leaveWorldDialog(BaseDialog* dialog, const std::function<void(engine::Ref*)>& callback);
