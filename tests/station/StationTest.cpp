#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTimeZone>
#include <cerrno>

#include "core/WriteGate.h"
#include "recording/logic/RecordingHealth.h"
#include "sim/Scenario.h"
#include "station/DayFiles.h"
#include "station/MqttUrl.h"
#include "station/PublishQueue.h"
#include "station/SampleFormats.h"
#include "station/SampleScheduler.h"
#include "station/Station.h"
#include "station/StationTopics.h"
#include "support/FileBytes.h"

namespace solardesk::station {
namespace {

const QString kWatts = QStringLiteral("W/(M)2");
const QString kBtu = QStringLiteral("Btu/(ft)2.h");
const QString kHeaderW = QStringLiteral("      No.s\t            Date Time\t         W/(M)2\t");

QDateTime At(const char* text) {
  return QDateTime::fromString(QString::fromLatin1(text),
                               QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

MeterReading Showing(const QString& text, const QString& unit) {
  return {MeterState::Answering, text, unit};
}

// A folder of day files and a station writing into it, with the events it said.
struct StationRig {
  QTemporaryDir dir;
  QStringList events;
  std::unique_ptr<DayFiles> files;
  std::unique_ptr<Station> station;
  StationRig() { Restart(); }
  // A new station on the same folder, as after a restart of the program.
  void Restart() {
    station.reset();
    if (files) files->Close();
    auto sink = [this](const QString& e) { events << e; };
    files = std::make_unique<DayFiles>(dir.path(), sink);
    station = std::make_unique<Station>(*files, sink);
  }
  std::optional<long long> Take(const char* time, const QString& value,
                                const QString& unit = kWatts) {
    const auto s = station->Take(At(time), Showing(value, unit));
    return s ? s->record : std::nullopt;
  }
  QByteArray Read(const QString& name) const { return testing::ReadBytes(dir.filePath(name)); }
};

QByteArray Record(int n, const char* time, const char* value) {
  return QStringLiteral("      %1\t%2\t %3\t\r\n")
      .arg(n)
      .arg(QLatin1String(time), QLatin1String(value))
      .toLatin1();
}

TEST(DayFiles, OneFilePerDayAndUnitNumberedFromOne) {
  StationRig rig;
  EXPECT_EQ(rig.Take("2026-12-05 23:59:58.000", "1.5"), 1);
  EXPECT_EQ(rig.Take("2026-12-05 23:59:59.000", "1.6"), 2);
  EXPECT_EQ(rig.Take("2026-12-06 00:00:00.000", "1.7"), 1);  // midnight: a new day, a new file
  EXPECT_EQ(rig.Take("2026-12-06 00:00:01.000", "0.5", kBtu), 1);  // unit change: "-1"
  EXPECT_EQ(rig.Take("2026-12-06 00:00:02.000", "1.9"), 1);        // and back: "-2"
  rig.Restart();  // the same day: carries on in the day's last file
  EXPECT_EQ(rig.Take("2026-12-06 00:00:05.000", "2.0"), 2);

  const QByteArray header = kHeaderW.toLatin1() + "\r\n";
  EXPECT_EQ(rig.Read("2026-12-05.pvd"), header + Record(1, "2026/12/05 23:59:58", "1.5") +
                                            Record(2, "2026/12/05 23:59:59", "1.6"));
  EXPECT_EQ(rig.Read("2026-12-06.pvd"), header + Record(1, "2026/12/06 00:00:00", "1.7"));
  EXPECT_TRUE(rig.Read("2026-12-06-1.pvd")
                  .startsWith("      No.s\t            Date Time\t    Btu/(ft)2.h\t\r\n"));
  EXPECT_EQ(rig.Read("2026-12-06-2.pvd"), header + Record(1, "2026/12/06 00:00:02", "1.9") +
                                              Record(2, "2026/12/06 00:00:05", "2.0"));
  EXPECT_TRUE(rig.events.contains(
      QStringLiteral("data file %1 opened, carrying on after record 1")
          .arg(QDir::toNativeSeparators(rig.dir.filePath("2026-12-06-2.pvd")))));
}

TEST(DayFiles, TornLastLineIsCompletedOrCutNeverDuplicated) {
  const QByteArray header = kHeaderW.toLatin1() + "\r\n";
  const QByteArray two =
      Record(1, "2026/12/06 10:00:00", "5.0") + Record(2, "2026/12/06 10:00:01", "5.1");
  // Each torn file, what is left of it before the next record, and that record's number.
  const std::tuple<const char*, QByteArray, QByteArray, int> cases[] = {
      {"whole but its line end", header + two + "      3\t2026/12/06 10:00:02\t 5.2\t",
       header + two + Record(3, "2026/12/06 10:00:02", "5.2"), 4},
      {"LF lost", header + two + "      3\t2026/12/06 10:00:02\t 5.2\t\r",
       header + two + Record(3, "2026/12/06 10:00:02", "5.2"), 4},
      {"cut in the value", header + two + "      3\t2026/12/06 10:00:02\t 5", header + two, 3},
      {"cut in the number", header + two + "     ", header + two, 3},
      {"cut in the header", "      No.s\t      ", header, 1},
      {"header only", header, header, 1},
  };
  for (const auto& [what, before, kept, next] : cases) {
    StationRig rig;
    testing::WriteBytes(rig.dir.filePath("2026-12-06.pvd"), before);
    rig.Restart();
    EXPECT_EQ(rig.Take("2026-12-06 10:00:09.000", "7.7"), next) << what;
    EXPECT_EQ(rig.Read("2026-12-06.pvd"), kept + Record(next, "2026/12/06 10:00:09", "7.7"))
        << what;
  }
}

TEST(DayFiles, AFileThatCannotBeWrittenIsTriedAgainAtEverySample) {
  StationRig rig;
  const QString path = rig.dir.filePath("2026-12-06.pvd");
  ASSERT_TRUE(QFile::link("/dev/full", path));  // a disk with no room left
  EXPECT_FALSE(rig.Take("2026-12-06 10:00:00.000", "1.0"));
  EXPECT_FALSE(rig.Take("2026-12-06 10:00:01.000", "1.1"));
  QFile::remove(path);  // room again
  EXPECT_EQ(rig.Take("2026-12-06 10:00:02.000", "1.2"), 1);
  EXPECT_EQ(rig.events.filter("cannot write the data file").size(), 1);
  EXPECT_TRUE(rig.events.contains("data file written again; 2 samples could not be written"));
}

// A day file removed while the station writes it (by hand, by an editor that saves by renaming)
// is made again at the next sample, with its header, the numbers going on; the log says so.
TEST(DayFiles, ARemovedDayFileIsMadeAgainNumbersGoingOn) {
  StationRig rig;
  const QString path = rig.dir.filePath("2026-12-06.pvd");
  EXPECT_EQ(rig.Take("2026-12-06 10:00:00.000", "1.0"), 1);
  EXPECT_EQ(rig.Take("2026-12-06 10:00:01.000", "1.1"), 2);
  ASSERT_TRUE(QFile::remove(path));
  EXPECT_EQ(rig.Take("2026-12-06 10:00:02.000", "1.2"), 3);
  EXPECT_EQ(rig.Read("2026-12-06.pvd"),
            kHeaderW.toLatin1() + "\r\n" + Record(3, "2026/12/06 10:00:02", "1.2"));
  EXPECT_EQ(rig.events.filter(kFileRecreatedText).size(), 1);
}

// The disk refusing to take what was written (EIO at write-back) is said in the event log.
TEST(DayFiles, AFailedSyncIsSaidInTheEventLog) {
  WriteGate::Shared().SetSyncCall([](int) {
    errno = EIO;
    return -1;
  });
  StationRig rig;
  rig.Take("2026-12-06 10:00:00.000", "1.0");  // the first sample starts a sync
  ASSERT_TRUE(WriteGate::Shared().WaitForSyncs(60000));
  rig.Take("2026-12-06 10:00:01.000", "1.1");
  WriteGate::Shared().SetSyncCall(nullptr);
  const QStringList said = rig.events.filter("Writing to the disk failed: Input/output error");
  ASSERT_EQ(said.size(), 1) << rig.events.join('\n').toStdString();
  EXPECT_TRUE(said[0].startsWith("cannot write the data file")) << said[0].toStdString();
}

TEST(Station, SkipsSamplesWhileTheMeterIsLostAndSaysSo) {
  StationRig rig;
  std::vector<Sample> published;
  Station station(
      *rig.files, [&](const QString& e) { rig.events << e; },
      [&](const Sample& s) { published.push_back(s); });
  const MeterReading absent{MeterState::Absent, QStringLiteral("9.9"), kWatts};
  EXPECT_FALSE(station.Take(At("2026-12-06 10:00:00.000"), absent));
  EXPECT_TRUE(station.Take(At("2026-12-06 10:00:01.000"), Showing("9.9", kWatts)));
  EXPECT_FALSE(station.Take(At("2026-12-06 10:00:02.000"), Showing("9.9", "")));
  EXPECT_FALSE(station.Take(At("2026-12-06 10:00:03.000"), absent));
  EXPECT_TRUE(station.Take(At("2026-12-06 10:00:04.000"), Showing("----", kWatts)));
  ASSERT_EQ(published.size(), 2u);
  EXPECT_EQ(published[1].record, 2);
  EXPECT_TRUE(
      SampleJson(published[1]).endsWith("\"value\": null, \"unit\": \"W/m²\", \"record\": 2}"));
  const QStringList expected = {"no meter found; samples are skipped until it is plugged in",
                                "meter found",
                                "the meter shows no unit; samples are skipped",
                                "meter lost: unplugged; samples are skipped",
                                "meter found",
                                "the meter shows its unit again"};
  QStringList said = rig.events.filter(QRegularExpression("meter|unit"));
  said.removeIf([](const QString& e) { return e.startsWith("data file"); });
  EXPECT_EQ(said, expected);
}

TEST(SampleScheduler, SamplesOnTheWallClockFromMidnight) {
  const std::tuple<int, const char*, const char*> cases[] = {
      {1, "2026-12-06 10:00:00.300", "2026-12-06 10:00:01.000"},
      {1, "2026-12-06 10:00:05.000", "2026-12-06 10:00:05.000"},
      {60, "2026-12-06 10:00:30.000", "2026-12-06 10:01:00.000"},
      {7, "2026-12-06 23:59:55.000", "2026-12-07 00:00:00.000"},  // 86400 is no multiple of 7
      {86400, "2026-12-06 00:00:00.001", "2026-12-07 00:00:00.000"},
  };
  for (const auto& [interval, now, next] : cases) {
    const SampleScheduler s(interval);
    EXPECT_EQ(s.NextAtOrAfter(At(now)), At(next)) << interval << " " << now;
  }
  const SampleScheduler s(1);
  EXPECT_EQ(s.After(At("2026-12-06 23:59:59.000")), At("2026-12-07 00:00:00.000"));
}

TEST(SampleFormats, NumbersNeverFollowTheLocale) {
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  const std::pair<const char*, const char*> cases[] = {
      {"98.76", "98.76"}, {" .5", "0.5"},    {"0012", "12"}, {"1234", "1234"}, {"-0.3", "-0.3"},
      {"----", "null"},   {"1.2.3", "null"}, {"", "null"},   {" 1 2", "null"}};
  for (const auto& [reading, json] : cases) {
    EXPECT_EQ(ReadingNumber(QString::fromLatin1(reading)).value_or("null"), json) << reading;
  }
  const Sample s{
      QDateTime(QDate(2026, 12, 6), QTime(10, 0, 1), QTimeZone(3600)), " 742.5", kWatts, 17, {}};
  EXPECT_EQ(SampleJson(s),
            "{\"time\": \"2026-12-06T10:00:01+01:00\", \"value\": 742.5, \"unit\": \"W/m²\", "
            "\"record\": 17}");
  EXPECT_EQ(InfluxLine(s, "my meter"),
            "solar_irradiance,meter=my\\ meter,unit=W/m2 value=742.5 1796547601000000000");
  EXPECT_FALSE(InfluxLine({s.time, "OL", kBtu, 1, {}}, "m"));
  QLocale::setDefault(QLocale::c());
}

TEST(StationTopics, EachStationHasTopicsAndADeviceOfItsOwn) {
  EXPECT_EQ(MeterTopicName("SN 0042", "/dev/hidraw3"), "SN_0042");
  EXPECT_EQ(MeterTopicName("", "/dev/hidraw3"), "dev_hidraw3");
  EXPECT_EQ(MeterTopicName("", "virtual:meter"), "virtual");
  EXPECT_EQ(TopicSafe("+#/"), "meter");
  EXPECT_EQ(StationMeterName("roof.top", "SN/00-42"), "roof.top-SN_00_42");
  EXPECT_EQ(StationMeterName("roof", ""), "roof");
  for (const char* name : {"roof", "Roof.top-2_b", "."})
    EXPECT_TRUE(IsStationName(QString::fromUtf8(name))) << name;
  for (const char* name : {"", "roof top", "dach-süd", "a/b", "+", "#", "$SYS"})
    EXPECT_FALSE(IsStationName(QString::fromUtf8(name))) << name;

  const StationTopics t{"site7", "roof top", StationMeterName("roof top", "42"), 20};
  EXPECT_EQ(t.State(), "site7/roof_top-42/state");
  EXPECT_EQ(t.MeterAvailability(), "site7/roof_top-42/meter/availability");
  const QString node = t.Node();
  EXPECT_TRUE(QRegularExpression("^roof_top-42_[0-9a-f]{8}$").match(node).hasMatch())
      << node.toStdString();
  EXPECT_EQ(t.Discovery(), "homeassistant/sensor/" + node + "/irradiance/config");
  const QByteArray config =
      R"j({"availability":[{"payload_available":"online","payload_not_available":"offline",)j"
      R"j("topic":"site7/roof_top-42/availability"},{"payload_available":"online",)j"
      R"j("payload_not_available":"offline","topic":"site7/roof_top-42/meter/availability"}],)j"
      R"j("availability_mode":"all","device":{"identifiers":["solardesk_NODE"],)j"
      R"j("manufacturer":"Generic","model":"USB solar power meter",)j"
      R"j("name":"Solar power meter roof top"},"device_class":"irradiance","expire_after":60,)j"
      R"j("name":"Irradiance","state_class":"measurement","state_topic":"site7/roof_top-42/state",)j"
      R"j("unique_id":"solardesk_NODE_irradiance","unit_of_measurement":"BTU/(h⋅ft²)",)j"
      R"j("value_template":"{{ value_json.value }}"})j";
  EXPECT_EQ(t.DiscoveryConfig(kBtu), QByteArray(config).replace("NODE", node.toUtf8()));
  EXPECT_EQ((StationTopics{"p", "n", "n", 1}.ExpireAfter()), 30);

  // Stations apart in name or prefix never share a discovery topic or a unique ID, even where
  // their names run together or are alike once made topic-safe.
  const std::tuple<const char*, const char*, const char*> stations[] = {
      {"solardesk", "roof", ""}, {"solardesk", "shed", ""}, {"site/a", "roof", ""},
      {"site_a", "roof", ""},    {"site", "a_roof", ""},    {"site_a", "b", ""},
      {"site", "roof top", ""},  {"site", "roof_top", ""},  {"site", "roof-42", ""},
      {"site", "roof", "42"}};
  QSet<QString> topics, ids;
  for (const auto& [prefix, name, serial] : stations) {
    const StationTopics s{prefix, name, StationMeterName(name, serial), 1};
    topics << s.Discovery();
    ids << QString::fromUtf8(s.DiscoveryConfig(kWatts))
               .section("\"unique_id\":\"", 1)
               .section('"', 0, 0);
  }
  EXPECT_EQ(topics.size(), std::ssize(stations));
  EXPECT_EQ(ids.size(), std::ssize(stations));

  // Names a station may be given are used as they are: those alike once made topic-safe, or
  // whose name and serial number run together, never share a state topic, and their nodes stay
  // fit for Home Assistant.
  const std::pair<const char*, const char*> meters[] = {
      {"roof.top", ""}, {"roof_top", ""}, {"roof.top", "7"}, {"roof_top", "7"},
      {"a-x", "y"},     {"a", "x-y"},     {"a", "x"},        {"a.x", "y"},
  };
  QSet<QString> states;
  for (const auto& [name, serial] : meters) {
    const StationTopics s{"site", name, StationMeterName(name, serial), 1};
    states << s.State();
    EXPECT_TRUE(QRegularExpression("^[A-Za-z0-9_-]+$").match(s.Node()).hasMatch())
        << s.Node().toStdString();
  }
  EXPECT_EQ(states.size(), std::ssize(meters));
}

TEST(MqttUrl, TakesTheUrlApart) {
  // Each URL as "tls user host port prefix", or the start of its error.
  const std::pair<const char*, const char*> cases[] = {
      {"mqtt://broker", "0  broker 1883 solardesk"},
      {"mqtts://sol@broker.lan:8884/sites/roof/", "1 sol broker.lan 8884 sites/roof"},
      {"mqtt://[::1]:1999", "0  ::1 1999 solardesk"},
      {"mqtt://sol:secret@broker", "no password in the URL"},
      {"http://broker", "the URL must begin with"},
      {"mqtt:///prefix", "the URL names no host"},
      {"mqtt://broker/a/#", "the topic prefix may not"},
      {"mqtt://broker:65535", "0  broker 65535 solardesk"},
      {"mqtt://broker:0", "the port must be 1 to 65535, not 0"},
      {"mqtt://sol@broker:65536/x", "the port must be 1 to 65535, not 65536"},
      {"mqtts://[::1]:-1", "the port must be 1 to 65535, not -1"},
      {"mqtt://broker:http", "the port must be 1 to 65535, not http"},
  };
  for (const auto& [text, parsed] : cases) {
    QString error;
    const auto url = ParseMqttUrl(QString::fromLatin1(text), &error);
    const QString got = url ? QStringLiteral("%1 %2 %3 %4 %5")
                                  .arg(int(url->tls))
                                  .arg(url->user, url->host)
                                  .arg(url->port)
                                  .arg(url->prefix)
                            : error;
    EXPECT_TRUE(got.startsWith(QLatin1String(parsed))) << text << ": " << got.toStdString();
  }
}

TEST(PublishQueue, AFullQueueDropsTheOldestAndCountsThem) {
  PublishQueue q(3);
  for (int i = 1; i <= 5; ++i)
    EXPECT_EQ(q.Push({"t", QByteArray::number(i), false, {}}).has_value(), i > 3);
  // A message whose sample is in a day file can go: it is read from there again.
  const auto out = q.Push({"t", "6", false, RecordPosition{"2026-12-06.pvd", 6}});
  EXPECT_EQ(out->payload, "3");
  EXPECT_EQ(q.Push({"t", "7", false, {}})->payload, "4");
  EXPECT_EQ(q.Push({"t", "8", false, {}})->payload, "5");
  EXPECT_EQ(q.Push({"t", "9", false, {}})->payload, "6");
  EXPECT_EQ(q.TakeDropped(), 5u);  // "6" is not lost
  EXPECT_EQ(q.TakeDropped(), 0u);
  for (const char* expected : {"7", "8", "9"}) EXPECT_EQ(q.Pop()->payload, expected);
  EXPECT_FALSE(q.Pop());
}

TEST(ScenarioTimeline, UnplugsAndReplugsTheMeterOnTime) {
  ManualClock clock;
  auto s = sim::LoadScenario(R"({"timeline": [{"after": 2, "absent": false},
                                               {"after": 1.5, "absent": true, "unit": ""}]})",
                             clock);
  ASSERT_TRUE(s.bus) << s.error.toStdString();
  const auto present = [&] { return !s.bus->enumerate().empty(); };
  EXPECT_TRUE(present());
  clock.advanceMs(1500);
  EXPECT_FALSE(present());
  EXPECT_EQ(s.meter->unit, "");
  clock.advanceMs(500);
  EXPECT_TRUE(present());
  EXPECT_EQ(sim::LoadScenario(R"({"timeline": [{"after": 1, "unit": "mW"}]})", clock).error,
            "timeline[0].unit: must be \"W/(M)2\", \"Btu/(ft)2.h\" or \"\"");
  EXPECT_EQ(sim::LoadScenario(R"({"timeline": [{"clock": "26/01/01 00:00:00"}]})", clock).error,
            "timeline[0].clock: unknown key");
}

}  // namespace
}  // namespace solardesk::station
