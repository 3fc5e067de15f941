/* A qemu-user plugin of our own: counts the guest's executed instructions
 * and writes the running count each time the guest enters
 * steplane_count_mark, one number a line, to the file named by out=FILE.
 * bench/arm.sh builds it for the host and loads it with -plugin.
 *
 * Only the few entry points used are declared here, as qemu's plugin
 * interface (version 1, qemu 7.2 and later) defines them. */
#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

typedef uint64_t qemu_plugin_id_t;
struct qemu_plugin_tb;
struct qemu_plugin_insn;
typedef struct qemu_info_t qemu_info_t; /* not read */
enum qemu_plugin_cb_flags { QEMU_PLUGIN_CB_NO_REGS, QEMU_PLUGIN_CB_R_REGS, QEMU_PLUGIN_CB_RW_REGS };

void qemu_plugin_register_vcpu_tb_trans_cb(qemu_plugin_id_t id,
                                           void (*cb)(qemu_plugin_id_t id, struct qemu_plugin_tb* tb));
void qemu_plugin_register_vcpu_tb_exec_cb(struct qemu_plugin_tb* tb, void (*cb)(unsigned int vcpu, void* data),
                                          enum qemu_plugin_cb_flags flags, void* data);
size_t qemu_plugin_tb_n_insns(const struct qemu_plugin_tb* tb);
struct qemu_plugin_insn* qemu_plugin_tb_get_insn(const struct qemu_plugin_tb* tb, size_t idx);
const char* qemu_plugin_insn_symbol(const struct qemu_plugin_insn* insn);
void qemu_plugin_register_atexit_cb(qemu_plugin_id_t id, void (*cb)(qemu_plugin_id_t id, void* data), void* data);

__attribute__((visibility("default"))) int qemu_plugin_version = 1;

/* Only the first guest thread is counted: the game's frame loop. The mixer's
 * thread (SDL's dummy audio driver) runs at the host's own pace, so what it
 * did between two marks says nothing about the game. */
static uint64_t executed;
static FILE* out;

static void counted(unsigned int vcpu, void* data) {
    if (vcpu == 0) executed += (uintptr_t)data;
}

static void marked(unsigned int vcpu, void* data) {
    (void)data;
    if (vcpu == 0) fprintf(out, "%llu\n", (unsigned long long)executed);
}

static void translated(qemu_plugin_id_t id, struct qemu_plugin_tb* tb) {
    (void)id;
    const size_t n = qemu_plugin_tb_n_insns(tb);
    qemu_plugin_register_vcpu_tb_exec_cb(tb, counted, QEMU_PLUGIN_CB_NO_REGS, (void*)(uintptr_t)n);
    const char* symbol = n ? qemu_plugin_insn_symbol(qemu_plugin_tb_get_insn(tb, 0)) : NULL;
    if (symbol && strcmp(symbol, "steplane_count_mark") == 0) {
        qemu_plugin_register_vcpu_tb_exec_cb(tb, marked, QEMU_PLUGIN_CB_NO_REGS, NULL);
    }
}

static void finished(qemu_plugin_id_t id, void* data) {
    (void)id;
    (void)data;
    fprintf(out, "end %llu\n", (unsigned long long)executed);
    fclose(out);
}

__attribute__((visibility("default"))) int qemu_plugin_install(qemu_plugin_id_t id, const qemu_info_t* info,
                                                                int argc, char** argv) {
    (void)info;
    const char* path = NULL;
    for (int i = 0; i < argc; ++i) {
        if (strncmp(argv[i], "out=", 4) == 0) path = argv[i] + 4;
    }
    out = path ? fopen(path, "w") : NULL;
    if (!out) return -1;
    qemu_plugin_register_vcpu_tb_trans_cb(id, translated);
    qemu_plugin_register_atexit_cb(id, finished, NULL);
    return 0;
}
