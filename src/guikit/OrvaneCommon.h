// Names shared by the console's screens: the views of the view stack.
#pragma once

namespace OrvaneCommon {

// The console's full-screen views, by id.
enum EViews : int {
    InvalidView = 0, // never shown
    MatrixMenuView = 1,
    ConfigView = 2,
    RealtimeView = 3,
    FieldReviewView = 4,
    JobView = 5,
    VideoCameraView = 6,
    SwmView = 7,
};

} // namespace OrvaneCommon
