// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/waveform_json.h"

#include "cli/cli_common.h"
#include "core/base/json_numbers.h"
#include "core/scope/scope_texts.h"
#include "core/scope/waveform_decoder.h"

namespace md::cli {

namespace {

using OrderedJson = nlohmann::ordered_json;

OrderedJson Real(double value) {
    return OrderedJson(base::JsonNumber(value));
}

OrderedJson InfoJson(const scope::WaveformInfo& info) {
    OrderedJson j;
    j["capture_type"] = info.capture_type;
    j["rate_label"] = info.rate_label;
    j["time_base"] = info.time_base;
    j["volts_per_div"] = Real(info.volts_per_div);
    j["volts_per_div_label"] = info.volts_per_div_label;
    j["vpp"] = Real(info.vpp);
    j["vpp_text"] = info.vpp_text;
    j["reserved_int"] = info.reserved_int;
    j["speed"] = info.speed;
    j["page"] = info.page;
    j["coupling"] = info.coupling;
    j["trigger_edge"] = info.trigger_edge;
    j["maximum"] = Real(info.maximum);
    j["minimum"] = Real(info.minimum);
    j["period_start"] = Real(info.period_start);
    j["period_end"] = Real(info.period_end);
    j["unit"] = info.unit;
    j["period"] = Real(info.period);
    j["period_text"] = info.period_text;
    j["frequency"] = Real(info.frequency);
    j["frequency_text"] = info.frequency_text;
    j["reserved_real"] = Real(info.reserved_real);
    j["reserved_text"] = info.reserved_text;
    j["year"] = info.year;
    j["date_a"] = info.date_a;
    j["date_b"] = info.date_b;
    j["hour"] = info.hour;
    j["minute"] = info.minute;
    j["second"] = info.second;
    j["date_order"] = info.date_order;
    j["trigger_level"] = info.trigger_level;
    return j;
}

template <typename Floats>
OrderedJson FloatArray(const Floats& values) {
    OrderedJson array = OrderedJson::array();
    for (float v : values) {
        array.push_back(OrderedJson(base::JsonNumber(v)));
    }
    return array;
}

}  // namespace

OrderedJson WaveformRecordJson(const scope::WaveformRecord& record) {
    OrderedJson j;
    j["slot"] = record.slot;
    j["has_data"] = record.has_data;
    j["samples"] = FloatArray(record.samples);
    j["spectrum"] = FloatArray(record.spectrum);
    j["info"] = InfoJson(record.info);
    return j;
}

void WaveformEventWriter::onFrame(const std::string& frame_text) {
    using Status = scope::WaveformDecodeResult::Status;
    const scope::WaveformDecodeResult result = scope::DecodeWaveformFrame(store_, frame_text);
    OrderedJson event;
    if (result.status == Status::SlotNumberWrong) {
        event["event"] = "message";
        event["text"] = result.message;
    } else if (result.status == Status::Decoded) {
        const scope::WaveformRecord& record = store_[result.slot];
        event["event"] = "waveform";
        event["slot"] = result.slot;
        event["caption"] = result.slot == 0 ? scope::LiveCaption(record.info)
                                            : scope::SlotCaption(result.slot, record.info);
        event["record"] = WaveformRecordJson(record);
    } else {
        return;  // the dispatcher hands over whole frames only
    }
    EmitOrderedJsonLine(event);
}

}  // namespace md::cli
