/*
 * Lists the answers of a button set in display order, the order by which
 * MessageRequest::defaultButton counts.
 */
#include "Dialogs.h"

namespace platform {

std::vector<Answer> answersOf(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok:
        return {Answer::Ok};
    case Buttons::OkCancel:
        return {Answer::Ok, Answer::Cancel};
    case Buttons::YesNoCancel:
        return {Answer::Yes, Answer::No, Answer::Cancel};
    }
    return {Answer::Ok};
}

} // namespace platform
