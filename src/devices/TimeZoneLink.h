// CTimeZoneLink: the board's local-time link "/etc/localtime" pointed at one
// zone file of "/usr/share/zoneinfo/", and the process's own zone ("TZ").
//
// The console runs as root, so the link is made without a shell or a child
// process: a zone name is taken only when it is made of the zone table's
// characters (ASCII letters, "/", "_" and "-") with no empty, "." or ".."
// component, and its zone file must exist. The new link is made under a
// temporary name beside the old one and renamed over it, so there is never
// a moment without a link, and a failure leaves the old link as it was. Off
// the board both paths lie under the board root, and the link points to the
// zone file there, never into the host's own files.
#pragma once

#include <string>

class CTimeZoneLink {
public:
    // The board's link and zone folder (host paths).
    CTimeZoneLink();
    // Any link path and zone folder (tests aim it at their own root).
    CTimeZoneLink(std::string strLinkPath, std::string strZoneFolder);

    // Points the link at the zone's file. False, with the old link kept and
    // a "$PVLT,DBG," line on the console stream, when the name is refused,
    // the zone file is missing or a step fails.
    bool bLink(const std::string& strZone) const;

    // The zone folder joined with the zone's name (not checked).
    std::string strZoneFile(const std::string& strZone) const;
    const std::string& strLinkPath() const { return m_strLinkPath; }

    // Letters, "/", "_" and "-" only, no empty, "." or ".." component.
    static bool bIsValidZoneName(const std::string& strZone);

    // "TZ" of this process set to the zone, then tzset(), so that the
    // process's local times follow at once.
    static void vSetProcessZone(const std::string& strZone);

private:
    bool bFail(const std::string& strZone, const std::string& strWhy) const;

    std::string m_strLinkPath;
    std::string m_strZoneFolder; // ends with "/"
};
