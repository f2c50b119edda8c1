// String resources that the class library expects in the program's string
// table: the messages of its exceptions. %1 stands for a file name.
#pragma once

#define AFX_IDP_FAILED_DISK_FULL 0xF100
#define AFX_IDP_FAILED_IO_ERROR_WRITE 0xF101
#define AFX_IDS_RESOURCE_EXCEPTION 0xF102
#define AFX_IDS_MEMORY_EXCEPTION 0xF103
