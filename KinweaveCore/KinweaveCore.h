#pragma once

// Version of the framework and of the data model written into every package.
namespace KinweaveCoreInfo {
inline constexpr int frameworkVersion = 1;
}
