#pragma once

#include <QString>

// Copies the empty case made once at build time (tests/model/EmptyCaseMaker.cpp) to the path: a case as
// Model::DatabaseModel::Create leaves it for product 9, without running the schema script in every test.
// A test target that uses it depends on the target empty_case.
bool CopyEmptyCase(const QString& path);
