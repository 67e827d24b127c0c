// Compiled against one layer to show which headers that layer can see.
#include QUARNEL_INCLUDED_HEADER
