// Meanings of coded values, shown in text after the value.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "registry/descriptors.h"

namespace tabrix::registry {

// The names of a comma-separated list ("nit,nit_other"), and a name in
// lower case.
std::vector<std::string> split_names(const std::string& list);
std::string lower(std::string s);

// Empty when the value has no name.
std::string table_id_name(uint8_t table_id);
std::string stream_type_name(uint8_t stream_type);
std::string running_status_name(uint8_t status);
std::string service_type_name(uint8_t type);
// The genre of a content descriptor entry (content_nibble_level_1 in bits
// 7-4, level 2 in bits 3-0; EN 300 468 table 28).
std::string content_name(uint8_t nibbles);
// A parental_rating_descriptor rating ("minimum age 12").
std::string parental_rating_name(uint8_t rating);
// Name of a descriptor tag in a context (for tags without a printer).
std::string descriptor_name(uint8_t tag, uint8_t ctx);
std::string atsc_table_type_name(uint16_t type);
std::string atsc_modulation_name(uint8_t mode);
std::string atsc_service_type_name(uint8_t type);

}  // namespace tabrix::registry
