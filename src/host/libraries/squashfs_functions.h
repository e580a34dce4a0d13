#pragma once
// The functions of libsquashfs that the reading of an AppImage's image uses,
// from libsquashfs loaded the first time an image is read
// (shared_library.h says why). Its headers give the types.
#include <sqfs/compressor.h>
#include <sqfs/data_reader.h>
#include <sqfs/dir_reader.h>
#include <sqfs/inode.h>
#include <sqfs/predef.h>
#include <sqfs/super.h>

#include "host/error/result.h"

namespace skarbo::host {

struct SquashfsFunctions {
    decltype(&::sqfs_free) free = nullptr;
    decltype(&::sqfs_super_read) superRead = nullptr;
    decltype(&::sqfs_compressor_config_init) compressorConfigInit = nullptr;
    decltype(&::sqfs_compressor_create) compressorCreate = nullptr;
    decltype(&::sqfs_dir_reader_create) dirReaderCreate = nullptr;
    decltype(&::sqfs_dir_reader_get_root_inode) dirReaderGetRootInode = nullptr;
    decltype(&::sqfs_dir_reader_open_dir) dirReaderOpenDir = nullptr;
    decltype(&::sqfs_dir_reader_find) dirReaderFind = nullptr;
    decltype(&::sqfs_dir_reader_read) dirReaderRead = nullptr;
    decltype(&::sqfs_dir_reader_get_inode) dirReaderGetInode = nullptr;
    decltype(&::sqfs_data_reader_create) dataReaderCreate = nullptr;
    decltype(&::sqfs_data_reader_load_fragment_table) dataReaderLoadFragmentTable = nullptr;
    decltype(&::sqfs_data_reader_read) dataReaderRead = nullptr;
    decltype(&::sqfs_inode_get_file_size) inodeGetFileSize = nullptr;
};

// The functions, libsquashfs loaded by the first call; the loader's reason
// when it cannot be loaded, which a reader takes as an image it cannot read.
const Result<SquashfsFunctions>& squashfsFunctions();

}  // namespace skarbo::host
