#include "app/App.h"
namespace wildmend {
int RunApp(int, char**) { return 0; }
}
