#pragma once
// The download services name the books by the shared model type.

#include "app/models/pdf_document_type.h"
