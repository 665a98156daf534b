/*
 * Builds the case that grid tests run on: the base fixture sets it up first, then a root folder is
 * created whose callback table the tests use to make grids. The helpers query the same database,
 * so a stored hash can be compared with one computed from the bytes handed over. The free
 * functions supply an application object and in-memory pictures.
 */
#include "tests/model/GridFixture.h"

#include "platform/utils/ModuleFolder.h"
#include "pluginmanager/LoaderWrapper.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QGuiApplication>
#include <QImage>

void EnsureGuiApplication()
{
    // QGuiApplication keeps references to argc and argv, so they are static to outlive this call.
    static int argc = 1;
    static char name[] = "model_tests";
    static char* argv[] = { name, nullptr };
    if (!QCoreApplication::instance())
        new QGuiApplication(argc, argv);
}

QByteArray PngPicture()
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

QByteArray Png(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

void GridFixture::SetUp()
{
    TreeFixture::SetUp();
    // The loader library beside the test, in place of the stand-in that the case tests use; the
    // program loads it at start-up, and a service call loads it the same way.
    Loader::Instance()->DeinitializeLoader();
    Loader::Instance()->SetLibraryFolder(QString::fromStdString(Utilities::Common::GetModuleFolder()));
    Loader::Instance()->SetService(21, u"");
    root_ = database_->CreateRootNode(QStringLiteral("Device"));
    rootTable_ = root_->GetCallbacks().get();
}

void GridFixture::TearDown()
{
    // The folder came from database_, so it is released before the base fixture tears down.
    root_.reset();
    TreeFixture::TearDown();
    // Later case tests of this process load their stand-in again.
    Loader::Instance()->DeinitializeLoader();
}

int GridFixture::Count(const QString& statement, const QVariantList& values)
{
    return Scalar(*database_, statement, values).toInt();
}

int GridFixture::GridId(PluginManager::GridCallbacks* grid) const
{
    // UserData is untyped, so the cast holds only for tables whose user data was set as an
    // INodeWrapper pointer.
    return static_cast<int>(static_cast<Model::INodeWrapper*>(grid->Node.UserData)->GetID());
}

std::string GridFixture::StoredHash(PluginManager::GridCallbacks* grid)
{
    return Scalar(*database_, QStringLiteral("SELECT HASH FROM GRIDS WHERE ID=?"), { GridId(grid) }).toString().toStdString();
}

std::string GridFixture::HashOf(const std::vector<GridPlugin::Row>& rows)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Only the bytes go in, without type tags or separators: cells 61 and 62 hash like one cell 61
    // 62.
    for (const auto& row : rows)
        for (const auto& cell : row)
            hash.addData(reinterpret_cast<const char*>(cell.bytes.data()), static_cast<int>(cell.bytes.size()));
    return hash.result().toHex().toStdString();
}
