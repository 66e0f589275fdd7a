// Which build this is: the build date and the version-control path of the sources, both texts
// compiled into the program (filled in by the build), and the version tag of a tagged build.
#pragma once

#include "core/TStringOps.h"

#include <sys/time.h>

namespace SuiteVersions {

// "YYYY-MM-DD hh:mm:ss UTC" of the build.
CTString clBuildDate();
// The build date as a time value (UTC, 0 microseconds).
timeval stBuildTime();
// "tags/<name>" or "branches/<name>" of the sources, empty for any other path (a development
// build).
CTString clVersionPath();
bool bIsTaggedBuild();
// For a tagged build named with at least three "-"-separated parts: the last part with '_'
// shown as '.' ("orvane-release-2_10" gives "2.10"); empty otherwise.
CTString clVersionTag();
// Tagged, and the tag ends in a lower-case letter ("2.10b").
bool bHasLetterSuffix();
// Tagged and without the letter suffix.
bool bIsReleaseBuild();
bool bHasVersionTag();

// The same steps on given texts.
timeval stBuildTime(const CTString& clBuildDate);
// From a "$HeadURL: ... $" keyword: the part after "usr/local/Repository/" when that is
// "tags/<name>" or "branches/<name>".
CTString clVersionPath(const CTString& clKeyword);
CTString clVersionTag(const CTString& clVersionPath);
bool bHasLetterSuffix(const CTString& clVersionTag);

} // namespace SuiteVersions
