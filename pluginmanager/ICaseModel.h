#pragma once

namespace Model {
class DatabaseModel;
}

// The application's case model as the plug-in host reaches it: the open case database.
class ICaseModel {
public:
    ICaseModel() = default;
    ICaseModel(const ICaseModel&) = delete;
    ICaseModel& operator=(const ICaseModel&) = delete;
    virtual ~ICaseModel();

    // Null when no case is open.
    virtual Model::DatabaseModel* GetDatabaseModel() = 0;
};
