// Where the window's data comes from: the start-up fetch after the window is up, the data
// source setting, and what the window says when there is none or a download failed.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <functional>

#include "acquisition/data_source.h"
#include "app/gui/data_notice.h"
#include "app/gui/data_source_dialog.h"
#include "app/gui/main_window.h"
#include "app/gui/network_session.h"
#include "app/gui/startup.h"
#include "common/demo_folder.h"
#include "common/text_id.h"
#include "common/text_table.h"
#include "reportgen/day_files.h"
#include "reportgen/report_generator.h"
#include "reportserver/report_server.h"
#include "support/temp_folder.h"
#include "ui/gui_fixture.h"
#include "ui/instrument_area.h"
#include "ui/qt_app.h"
#include "ui/status_bar.h"

namespace zarvex::gui {
namespace {

using Adjust = std::function<void(StartupOptions&)>;

// A served tree of the stand-in server on a free port.
class Served {
public:
    Served() : server_(temp_.Path()) {
        std::filesystem::create_directories(temp_.Path() / "toster");
        std::filesystem::create_directories(temp_.Path() / "fp");
        if (!server_.Start()) {
            throw std::runtime_error("the stand-in server did not start");
        }
        server_.SetFixedTime(common::MakeDate(2012, 12, 7, 16, 0));
    }
    tools::ReportServer& Server() { return server_; }
    const std::filesystem::path& Root() const { return temp_.Path(); }

private:
    test::TempFolder temp_;
    tools::ReportServer server_;
};

class DataSourceWindowTest : public testing::Test {
protected:
    static void SetUpTestSuite() { test::EnsureQtApplication(); }

    std::unique_ptr<Startup> Start(const std::string& host, const Adjust& adjust = {}) {
        StartupOptions options;
        options.language_argument = "eng";
        options.folder = home_.Folder();
        options.report_host = host;
        options.data_source_file = config_ / "data-source.conf";
        options.pump_sleep = std::chrono::milliseconds(0);
        options.start_scheduler = false;
        options.network_up = [] { return true; };
        options.presenter = [this](const QString& title, const QString& text) {
            messages_.push_back(title.toStdString() + ": " + text.toStdString());
        };
        options.locale = "C";
        if (adjust) {
            adjust(options);
        }
        auto startup = std::make_unique<Startup>(std::move(options));
        EXPECT_EQ(startup->Run(), Startup::Outcome::kRunning);
        return startup;
    }

    static bool WaitFor(const std::function<bool()>& done) {
        for (int i = 0; i < 200 && !done(); ++i) {
            test::ProcessEventsFor(std::chrono::milliseconds(50));
        }
        return done();
    }

    static bool NoticeShown(const Startup& program) {
        const DataNotice* notice = program.Window()->Notice();
        return notice != nullptr && !notice->isHidden();
    }

    test::TempProgramFolder home_;
    test::TempFolder config_;
    std::vector<std::string> messages_;
};

TEST_F(DataSourceWindowTest, WindowIsUpWhileASilentServerHoldsTheStartUpFetch) {
    Served served;
    tools::ServerFaults faults;
    faults.silent_on = "/";
    served.Server().SetFaults(faults);
    auto program = Start(served.Server().HostText());
    ASSERT_NE(program->Window(), nullptr);
    EXPECT_TRUE(program->Window()->isVisible());
    EXPECT_TRUE(messages_.empty());
    // The exchange time is asked only now, on a worker, and gets no answer.
    ASSERT_NE(program->Session(), nullptr);
    EXPECT_TRUE(program->Session()->FetchingAtStart());
    EXPECT_TRUE(WaitFor([&] {
        const auto requests = served.Server().Requests();
        return std::find(requests.begin(), requests.end(), "/1/2.php") != requests.end();
    }));
    EXPECT_TRUE(program->Session()->FetchingAtStart());
    // Closing does not wait for the silent server.
    program.reset();
}

TEST_F(DataSourceWindowTest, ForwardPointsFetchedAfterTheWindowReachThePanels) {
    Served served;
    reportgen::ReportGenerator generator;
    for (const common::Date day : {common::MakeDate(2012, 12, 6), common::MakeDate(2012, 12, 7)}) {
        std::string error;
        ASSERT_TRUE(reportgen::WriteServerDay(generator.Generate(day), served.Root(), &error))
            << error;
    }
    auto program = Start(served.Server().HostText());
    EXPECT_TRUE(WaitFor([&] { return !program->Session()->FetchingAtStart(); }));
    EXPECT_TRUE(std::filesystem::exists(home_.Path() / "INPUT" / "FP_20121207.TXT"));
    EXPECT_TRUE(std::filesystem::exists(home_.Path() / "OUTPUT" / "FP_20121207.TXT"));
}

TEST_F(DataSourceWindowTest, WithoutASourceTheWindowSaysSoAndTheDialogStartsDownloads) {
    Served served;
    std::optional<acquisition::DataSource> answer;
    auto program = Start("", [&](StartupOptions& options) {
        options.data_source_editor = [&](const acquisition::DataSource&) { return answer; };
    });
    const std::string none = common::TextTable::English().Get(common::text::kNoDataSource);
    // No network test and no box: there is nothing to reach.
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(program->Session(), nullptr);
    ASSERT_TRUE(NoticeShown(*program));
    EXPECT_EQ(program->Window()->Notice()->Text().toStdString(), none);
    EXPECT_TRUE(
        program->Window()->StatusBarControl()->StatusText().endsWith(QString::fromStdString(none)));
    EXPECT_TRUE(program->Window()->Area(0)->ShowsNoDays());
    // Neither the seed row's day nor a next download is promised.
    EXPECT_EQ(program->Window()->StatusBarControl()->NoteField()->text(), "");

    // Cancelled: nothing changes, nothing is written.
    program->EditDataSource();
    EXPECT_FALSE(std::filesystem::exists(config_ / "data-source.conf"));
    EXPECT_TRUE(NoticeShown(*program));

    answer = acquisition::DataSource{served.Server().HostText(), {"clock.example"}, {}};
    program->EditDataSource();
    EXPECT_EQ(acquisition::ReadDataSource(config_ / "data-source.conf"), *answer);
    EXPECT_FALSE(NoticeShown(*program));
    ASSERT_NE(program->Session(), nullptr);
    EXPECT_EQ(program->ReportHost(), served.Server().HostText());

    // Cleared again: the downloads stop and the notice is back.
    answer = acquisition::DataSource{};
    program->EditDataSource();
    EXPECT_EQ(program->Session(), nullptr);
    EXPECT_TRUE(NoticeShown(*program));
}

TEST_F(DataSourceWindowTest, FailedCatchUpShowsItsReasonAndTheNextTry) {
    Served served;
    tools::ServerFaults faults;
    faults.error_on = "/toster/";
    served.Server().SetFaults(faults);
    auto program = Start(served.Server().HostText(), [](StartupOptions& options) {
        options.start_scheduler = true;
        options.scheduler_time_scale = 100.0;
    });
    ASSERT_TRUE(WaitFor([&] { return NoticeShown(*program); }));
    const std::string notice = program->Window()->Notice()->Text().toStdString();
    EXPECT_EQ(notice.rfind("The download failed: ", 0), 0u) << notice;
    EXPECT_NE(notice.find(served.Server().HostText()), std::string::npos) << notice;
    EXPECT_NE(notice.find("Next try at "), std::string::npos) << notice;
    // The status bar: the scheduler's own text, then the same reason.
    ASSERT_TRUE(WaitFor([&] {
        return program->Window()->StatusBarControl()->StatusText().contains(
            QStringLiteral("restart in 5 min."));
    }));
    EXPECT_TRUE(program->Window()->StatusBarControl()->StatusText().endsWith(
        QString::fromStdString(notice)));
}

TEST_F(DataSourceWindowTest, ReasonFollowsOnlyTheTextsOfAFailedDownload) {
    auto program = Start("", {});
    MainWindow& window = *program->Window();
    const common::TextTable& texts = common::TextTable::English();
    window.SetFailureReason("why");
    window.HandleStatus(
        texts.Get(common::text::kCurrentDayNotDownloaded) + "5" + texts.Get(common::text::kMinutes),
        false);
    EXPECT_TRUE(window.StatusBarControl()->StatusText().endsWith(QStringLiteral(" min. why")));
    window.HandleStatus(texts.Get(common::text::kProgramReady), false);
    EXPECT_FALSE(window.StatusBarControl()->StatusText().contains(QStringLiteral("why")));
}

TEST_F(DataSourceWindowTest, DialogKeepsAHostThatDoesNotParseAndNamesIt) {
    DataSourceDialog dialog(acquisition::DataSource{"old.example", {}, {}},
                            common::TextTable::English(), nullptr);
    EXPECT_EQ(dialog.ReportHostField()->text(), "old.example");
    dialog.ReportHostField()->setText(QStringLiteral(" reports.example:8080 "));
    dialog.TimeHostsField()->setText(QStringLiteral("a.example, b:99999"));
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.ProblemLabel()->text(),
              "Not a host or host:port: b:99999: the port must be a number from 1 to 65535");
    dialog.TimeHostsField()->setText(QStringLiteral("a.example  c.example"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Source(),
              (acquisition::DataSource{"reports.example:8080", {"a.example", "c.example"}, {}}));
}

// The scheme box and the CA file: credentials only with https://, and a warning for a plain
// source on another computer.
TEST_F(DataSourceWindowTest, DialogOffersHttpsWithACaFileAndWarnsOfPlainHttp) {
    DataSourceDialog dialog(acquisition::DataSource{"https://r.example:8443", {}, "/a/ca.pem"},
                            common::TextTable::English(), nullptr);
    EXPECT_EQ(dialog.SchemeBox()->currentText(), "https://");
    EXPECT_EQ(dialog.ReportHostField()->text(), "r.example:8443");
    EXPECT_EQ(dialog.CaFileField()->text(), "/a/ca.pem");
    EXPECT_TRUE(dialog.PlainHttpLabel()->isHidden());
    dialog.SchemeBox()->setCurrentIndex(0);
    EXPECT_FALSE(dialog.PlainHttpLabel()->isHidden());
    dialog.ReportHostField()->setText(QStringLiteral("user:secret@r.example"));
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.ProblemLabel()->text().endsWith(
        QStringLiteral("a user name and password are sent only over https://")));
    dialog.ReportHostField()->setText(QStringLiteral("127.0.0.1:8217"));
    EXPECT_TRUE(dialog.PlainHttpLabel()->isHidden());
    dialog.SchemeBox()->setCurrentIndex(1);
    dialog.ReportHostField()->setText(QStringLiteral("user:secret@r.example"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Source(),
              (acquisition::DataSource{"https://user:secret@r.example", {}, "/a/ca.pem"}));
}

TEST_F(DataSourceWindowTest, SavedLineThatCannotBeUsedIsNamedInTheNotice) {
    test::WriteFile(config_ / "data-source.conf", "# mine\nreport_host = u:secret@h:8080\n");
    auto program = Start("");
    ASSERT_TRUE(NoticeShown(*program));
    EXPECT_EQ(program->Window()->Notice()->Text().toStdString(),
              "The saved data source cannot be used: " + (config_ / "data-source.conf").string() +
                  ", line 2: report_host = \"u:secret@h:8080\": a user name and password are "
                  "sent only over https://");
}

TEST_F(DataSourceWindowTest, OpenDemoDataFillsTheDemoFolderAndOpensItApart) {
    test::TempFolder data_home;
    setenv("XDG_DATA_HOME", data_home.Path().c_str(), 1);
    QString opened;
    auto program = Start("", [&](StartupOptions& options) {
        options.demo_days = 2;
        options.demo_window_opener = [&](const QString& folder) { opened = folder; };
    });
    program->OpenDemoData();
    EXPECT_TRUE(program->DemoRunning());
    EXPECT_TRUE(WaitFor([&] { return !program->DemoRunning(); }));
    unsetenv("XDG_DATA_HOME");
    EXPECT_TRUE(messages_.empty()) << messages_.front();
    const std::filesystem::path demo = data_home / "zarvex-demo";
    EXPECT_EQ(opened.toStdString(), demo.string());
    EXPECT_TRUE(common::IsDemoFolder(demo));
    EXPECT_FALSE(std::filesystem::is_empty(demo / "INPUT"));
    // This window's own folder got nothing of it.
    EXPECT_TRUE(std::filesystem::is_empty(home_.Path() / "INPUT"));
    EXPECT_TRUE(program->Window()->Area(0)->ShowsNoDays());
}

}  // namespace
}  // namespace zarvex::gui
