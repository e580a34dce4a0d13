/*
 * Fills a process-wide table with libsquashfs entry points looked up by name, so that an absent
 * library becomes an error result for the caller instead of a failed program start.
 */
#include "host/libraries/squashfs_functions.h"

#include "host/libraries/shared_library.h"

namespace skarbo::host {

const Result<SquashfsFunctions>& squashfsFunctions() {
    // Loaded once, by whichever thread asks first; only read after that.
    static const Result<SquashfsFunctions> loaded =
        loadFunctionTable<SquashfsFunctions>("libsquashfs.so.1", [](SquashfsFunctions& squashfs, const auto& bind) {
            // Each member of the struct needs its bind here; one left out stays nullptr while the
            // load still reports success.
            bind(squashfs.free, "sqfs_free");
            bind(squashfs.superRead, "sqfs_super_read");
            bind(squashfs.compressorConfigInit, "sqfs_compressor_config_init");
            bind(squashfs.compressorCreate, "sqfs_compressor_create");
            bind(squashfs.dirReaderCreate, "sqfs_dir_reader_create");
            bind(squashfs.dirReaderGetRootInode, "sqfs_dir_reader_get_root_inode");
            bind(squashfs.dirReaderOpenDir, "sqfs_dir_reader_open_dir");
            bind(squashfs.dirReaderFind, "sqfs_dir_reader_find");
            bind(squashfs.dirReaderRead, "sqfs_dir_reader_read");
            bind(squashfs.dirReaderGetInode, "sqfs_dir_reader_get_inode");
            bind(squashfs.dataReaderCreate, "sqfs_data_reader_create");
            bind(squashfs.dataReaderLoadFragmentTable, "sqfs_data_reader_load_fragment_table");
            bind(squashfs.dataReaderRead, "sqfs_data_reader_read");
            bind(squashfs.inodeGetFileSize, "sqfs_inode_get_file_size");
        });
    // A failure is kept as well: later calls return the same error without trying the library
    // again, so installing it takes effect only in a new process.
    return loaded;
}

}  // namespace skarbo::host
