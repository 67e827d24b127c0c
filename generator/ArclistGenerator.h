#pragma once

#include <QString>

// Placeholder: the article-list block generator.
