#pragma once

// The maker's pages that the main menu opens in the default browser. They are kept in this one
// table so that moving to the real addresses is a change in one place; until the maker's pages
// exist they point into the reserved ".example" domain, which never resolves to anyone's site.
namespace TzWebLinks
{
    struct Link
    {
        const char* menuText;
        const char* address;
    };

    enum Index { site = 0, manual, contact, count };

    inline constexpr Link links[count] {
        { "Visit Velmora",     "https://velmora.example/" },
        { "Go to Manual Page", "https://velmora.example/manual" },
        { "Bug Report",        "https://velmora.example/contact" },
    };
}
