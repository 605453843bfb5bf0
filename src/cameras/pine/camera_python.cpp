/*
 * Replays the tables of register fields and loads the sequencer's programs, each as its words
 * followed by a pointer to its start.
 */
#include "cameras/pine/camera_python.h"

namespace oru {

using namespace aspen;

namespace {

// Program 1 starts at register 416, so its pointer is 416 - 384 = 32. An empty program has no
// front row and must not get here.
uint16_t AddressOf(Program program) {
    return program.front().usAddr - kRegProgramMemory;
}

}  // namespace

void CCameraPython::WriteField(BitField field, uint16_t value) {
    WriteSensorRegBits16(field.reg, field.lowBit, field.highBit, value);
}

void CCameraPython::WriteFields(std::span<const FieldRow> rows) {
    for (const FieldRow& row : rows) {
        WriteField(row.field, row.value);
    }
}

void CCameraPython::InitSensorRegs3() {
    WriteFields(kInit3HeadFields);
    WriteSensorTable16(kInit3Table);
    WriteFields(kInit3TailFields);
}

void CCameraPython::LoadReadout(const Readout& readout) {
    // These rows turn the readout off first, so that no program is replaced while it runs.
    WriteFields(kReadoutHeadFields);
    LoadProgram(kProgram0, kRegProgram0Start);
    LoadProgram(kProgram1, kRegProgram1Start);
    WriteFields(readout.modeFields);
    LoadProgram(readout.program2, kRegProgram2Start);
    LoadProgram(readout.program3, kRegProgram3Start);
    LoadProgram(readout.program4, kRegProgram4Start);
    WriteField(kRegProgram4StartCopy, AddressOf(readout.program4));
}

void CCameraPython::LoadProgram(Program program, BitField pointer) {
    WriteSensorTable16(program);
    WriteField(pointer, AddressOf(program));
}

}  // namespace oru
