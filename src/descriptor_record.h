// Raw descriptor records made inside the library.
#pragma once

#include <tabrix/descriptor.h>

namespace tabrix {
class Carver;
class Releaser;
// tabrix_NewDescriptor, the record taken from a table decode's carver (or
// from malloc when c is null).
tabrix_descriptor_t* new_descriptor(Carver* c, uint8_t i_tag, uint8_t i_length, const uint8_t* p_data);
// tabrix_DeleteDescriptors through a releaser the caller goes on using.
void delete_descriptors(tabrix_descriptor_t* p_descriptor, Releaser& r);
}  // namespace tabrix
