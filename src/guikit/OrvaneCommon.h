// Names shared by the console's screens: the views of the view stack and
// the tabs of the settings view and the pages of the job view.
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

// The settings view's tabs, by id (the tab buttons' ids 1 .. 5). EmptyPage
// is the blank page shown before the first tab is chosen; EndOfPages ends
// the list and is never a page.
enum ESetupPages : int {
    EmptyPage = 0,
    SystemPage = 1,
    BoomPage = 2,
    VehiclePage = 3,
    TiltPage = 4,
    AutoSteerPage = 5,
    EndOfPages = 6,
};

// The job view's pages: the index in its page stack and the id of the tab
// that selects it.
enum EJobPages : int {
    InvalidJobPage = 0, // an empty page, never selected by a tab
    AreasPage = 1,
    ReportsPage = 2,
};

} // namespace OrvaneCommon
