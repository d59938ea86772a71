#pragma once
namespace wildmend {
int RunApp(int argc, char** argv);
}
