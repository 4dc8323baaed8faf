#pragma once
// Result codes of the host's calls, under the host's names.

inline constexpr int RTNONE = 5000;    // the user gave nothing (Enter)
inline constexpr int RTNORM = 5100;    // success
inline constexpr int RTERROR = -5001;  // the call failed
inline constexpr int RTCAN = -5002;    // the user cancelled
inline constexpr int RTREJ = -5003;    // the request was refused (bad argument)
inline constexpr int RTKWORD = -5005;  // the user typed a keyword
